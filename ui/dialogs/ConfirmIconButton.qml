import QtQuick
import Orilo

// A 22 px round button with a white icon, one of the two answers of a delete confirmation.
// It grows a little under the pointer and shrinks while pressed.
ButtonBase {
    id: button

    property string icon_path: ""
    property real icon_size: 13
    property color disc_color: Theme.success
    property string label: ""

    width: 22
    height: 22
    press_scale: 0.85
    rest_scale: hovered ? 1.1 : 1
    press_curve: Theme.linear

    Accessible.name: label

    Rectangle {
        objectName: "disc"
        anchors.fill: parent
        radius: 11
        color: button.disc_color
    }
    Icon {
        objectName: "icon"
        x: (22 - button.icon_size) / 2
        y: (22 - button.icon_size) / 2
        size: button.icon_size
        icon: button.icon_path
        color: Theme.white
        line_width: 2.2
    }
}
