import QtQuick
import QtQuick.Layouts
import Orilo

// A 22 px round icon button of the details form; it grows under the pointer and shrinks
// while pressed.
Item {
    id: button

    property string label: ""
    property color fill: Theme.success
    property string icon: ""
    property real icon_size: 13
    property real icon_offset: 4.5
    property bool active: true

    signal clicked

    Layout.preferredWidth: 22
    Layout.preferredHeight: 22
    width: 22
    height: 22
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (button.active && button.visible)
        button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 11
        color: button.fill
        scale: touch.pressed ? 0.85 : touch.containsMouse && button.active ? 1.1 : 1
        Behavior on scale  {
            NumberAnimation {
                duration: Theme.duration_fast
            }
        }
        Icon {
            x: button.icon_offset
            y: button.icon_offset
            size: button.icon_size
            line_width: 2.2
            icon: button.icon
            color: "#ffffff"
        }
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: button.active
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
