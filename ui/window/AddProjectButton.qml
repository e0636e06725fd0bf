import QtQuick
import Orilo

// The plus button at the right of the projects header; it opens and closes the
// new-project entry.
ButtonBase {
    id: button

    readonly property real add_project_button_scale: face_scale

    width: 26
    height: 26
    press_scale: 0.88

    Accessible.name: qsTr("New project")
    onClicked: WindowState.add_project_clicked()

    Rectangle {
        anchors.fill: parent
        radius: 13
        color: WindowState.adding_project ? Theme.accent_soft : button.hovered ? Theme.border : Qt.alpha(Theme.border, 0)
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
        icon: Icons.plus
        color: WindowState.adding_project ? Theme.accent : button.hovered ? Theme.text : Theme.text_secondary
    }
}
