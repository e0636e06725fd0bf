import QtQuick
import Orilo

// One answer of the quit question: a rounded button with its label, filled when strong.
ButtonBase {
    id: button

    property string label
    property bool strong: false

    width: text.implicitWidth + 32
    height: 34
    press_scale: 0.96
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 17
        border.width: button.strong ? 0 : 1
        border.color: button.hovered ? Theme.accent : Theme.border_strong
        color: button.strong ? (button.hovered ? Theme.accent_button_hover : Theme.accent_button) : (button.hovered ? Theme.border : "transparent")

        Text {
            id: text
            anchors.centerIn: parent
            text: button.label
            textFormat: Text.PlainText
            color: button.strong ? Theme.white : Theme.text
            font.family: Theme.font
            font.pointSize: Theme.points(13)
            font.weight: Font.Medium
            Accessible.ignored: true
        }
    }
}
