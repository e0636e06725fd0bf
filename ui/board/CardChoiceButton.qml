import QtQuick
import Orilo

// A 22 px round choice of the card's delete question: grows while hovered, shrinks while
// pressed.
ButtonBase {
    id: button

    property string icon_path: ""
    property real icon_size: 13
    property color fill: Theme.success
    property string label: ""

    width: 22
    height: 22
    implicitWidth: 22
    implicitHeight: 22
    press_scale: 0.85
    rest_scale: hovered ? 1.1 : 1
    press_curve: Theme.linear
    Accessible.name: label

    Rectangle {
        width: 22
        height: 22
        radius: 11
        color: button.fill

        Icon {
            x: (22 - button.icon_size) / 2
            y: (22 - button.icon_size) / 2
            icon: button.icon_path
            size: button.icon_size
            line_width: 2.2
            color: "#ffffff"
        }
    }
}
