import QtQuick
import Orilo
import "Curves.js" as Curves

// A 32 px round icon button of the header (theme and settings).
Item {
    id: button

    property string icon: ""
    property real icon_rotation: 0
    property string label: ""
    readonly property real press_scale: touch.pressed ? 0.88 : 1

    signal activated

    function click() {
        activated();
    }

    width: 32
    height: 32

    Accessible.role: Accessible.Button
    Accessible.name: label
    // Like a click: nothing while the touch area cannot be clicked (covered
    // by the sign-in layer, or faded out).
    Accessible.onPressAction: if (button.enabled && button.visible)
        click()

    Item {
        anchors.fill: parent
        scale: button.press_scale
        Behavior on scale  {
            NumberAnimation {
                duration: Theme.duration_fast
                easing.type: Easing.Bezier
                easing.bezierCurve: Curves.ease_out
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: touch.containsMouse ? Theme.border : Qt.alpha(Theme.border, 0)
            Behavior on color  {
                ColorAnimation {
                    duration: Theme.duration_fast
                }
            }
        }
        Icon {
            objectName: "icon"
            x: 7
            y: 7
            size: 18
            icon: button.icon
            color: touch.containsMouse ? Theme.text : Theme.text_secondary
            rotation: button.icon_rotation
            Behavior on rotation  {
                NumberAnimation {
                    duration: Theme.duration_slow
                    easing.type: Easing.Bezier
                    easing.bezierCurve: Curves.ease_in_out
                }
            }
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.click()
    }
}
