import QtQuick
import Orilo
import "Curves.js" as Curves

// The plus button at the right of the projects header; it opens and closes the
// new-project entry.
Item {
    id: button

    readonly property real add_project_button_scale: touch.pressed ? 0.88 : 1

    function click() {
        WindowState.add_project_clicked();
    }

    width: 26
    height: 26

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("New project")
    // Like a click: nothing while the touch area cannot be clicked (covered
    // by the sign-in layer, or faded out).
    Accessible.onPressAction: if (button.enabled && button.visible)
        click()

    Item {
        anchors.fill: parent
        scale: button.add_project_button_scale
        Behavior on scale  {
            NumberAnimation {
                duration: Theme.duration_fast
                easing.type: Easing.Bezier
                easing.bezierCurve: Curves.ease_out
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 13
            color: WindowState.adding_project ? Theme.accent_soft : touch.containsMouse ? Theme.border : Qt.alpha(Theme.border, 0)
            Behavior on color  {
                ColorAnimation {
                    duration: Theme.duration_fast
                }
            }
        }
        Icon {
            objectName: "add_project_icon"
            x: 5
            y: 5
            size: 16
            icon: "M12 5v14M5 12h14"
            color: WindowState.adding_project ? Theme.accent : touch.containsMouse ? Theme.text : Theme.text_secondary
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
