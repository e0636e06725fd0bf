import QtQuick
import QtQuick.Layouts
import Orilo

// A 22 px round icon button of the details form; it grows under the pointer and shrinks
// while pressed. An inactive button takes neither clicks nor hover.
ButtonBase {
    id: button

    property string label: ""
    property color fill: Theme.success
    property string icon_path: ""
    property real icon_size: 13
    property real icon_offset: 4.5

    Layout.preferredWidth: 22
    Layout.preferredHeight: 22
    width: 22
    height: 22
    press_scale: 0.85
    rest_scale: hovered ? 1.1 : 1
    press_curve: Theme.linear
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 11
        color: button.fill
        Icon {
            x: button.icon_offset
            y: button.icon_offset
            size: button.icon_size
            line_width: 2.2
            icon: button.icon_path
            color: Theme.white
        }
    }
}
