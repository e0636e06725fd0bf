import QtQuick
import Orilo

// The entry under the projects header that slides open for a new project's
// name; Enter hands the text to the window's private action.
Item {
    id: entry

    readonly property real new_project_entry_height: WindowState.adding_project ? 40 : 0
    readonly property string new_project_placeholder: qsTr("Project name, then Enter")
    readonly property alias text: input.text

    function focus_input() {
        input.forceActiveFocus();
    }
    function clear() {
        input.text = "";
    }

    // Accessibility's actions, as the input takes them.
    function set_value(value: string) {
        input.set_value(value);
    }
    function set_selection(anchor: int, cursor: int) {
        input.set_selection(anchor, cursor);
    }

    width: 240
    height: new_project_entry_height
    clip: true

    // A closed entry takes no keys: typing and Enter would otherwise go on
    // into a field nobody sees and create a project from it.
    Connections {
        target: WindowState
        function onAdding_projectChanged() {
            if (!WindowState.adding_project)
                input.focus = false;
        }
    }
    Behavior on height  {
        HouseAnimation {
        }
    }

    Item {
        y: 2
        width: 240
        height: 34
        opacity: WindowState.adding_project ? 1 : 0
        // Visible at once when opening, so the input can take the focus.
        visible: opacity > 0 || WindowState.adding_project
        Behavior on opacity  {
            NumberAnimation {
                duration: Theme.duration
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 8
            border.width: 1
            border.color: input.activeFocus ? Theme.brand : Theme.border_strong
            color: Theme.surface
            Behavior on border.color  {
                ColorAnimation {
                    duration: Theme.duration_fast
                }
            }
        }
        TextFieldBase {
            id: input
            objectName: "new_project_input"
            x: 12
            width: 216
            height: 34
            clip: true
            placeholderText: entry.new_project_placeholder
            placeholder.objectName: "new_project_placeholder"
            onAccepted: WindowState.project_name_entered(text)
        }
    }
}
