import QtQuick
import Orilo

// The main window. Its pages take their places in later layers; until then it shows the
// background, the logo and the version.
Window {
    id: root

    width: 1280
    height: 820
    minimumWidth: 900
    minimumHeight: 600
    title: "Orilo"
    color: Theme.background

    Column {
        anchors.centerIn: parent
        spacing: 16

        Logo {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 64
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: MainWindow.version
            textFormat: Text.PlainText
            color: Theme.text_secondary
            font.family: Theme.font_mono
            font.pointSize: Theme.points(12.5)
        }
    }
}
