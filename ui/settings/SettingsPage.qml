import QtQuick
import Orilo
import QtQuick.Templates as T

// The settings page, a popup inside the main window. Until it is built it
// shows its caption and the program's version, and closes on Escape or a
// click outside.
T.Popup {
    id: popup

    x: parent ? parent.width - width - 16 : 0
    y: 60
    width: 330
    height: 120
    padding: 16
    modal: false
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onClosed: destroy()

    background: Rectangle {
        radius: 14
        color: Theme.surface
        border.width: 1
        border.color: Theme.border_strong
    }
    contentItem: Column {
        spacing: 8
        SectionLabel {
            text: qsTr("SETTINGS")
        }
        Text {
            text: "orilo-desktop " + MainWindow.version
            textFormat: Text.PlainText
            color: Theme.text_secondary
            font.pixelSize: 12
        }
    }
}
