import QtQuick
import Orilo
import "Curves.js" as Curves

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

    // Accessibility actions in Qt's form: offsets count UTF-16 code units.
    function set_value(value) {
        input.text = value;
        input.textEdited();
    }
    function set_selection(anchor, cursor) {
        input.select(boundary(anchor), boundary(cursor));
    }
    function boundary(offset) {
        const text = input.text;
        if (offset <= 0)
            return 0;
        if (offset >= text.length)
            return text.length;
        const unit = text.charCodeAt(offset);
        const split_pair = unit >= 0xDC00 && unit <= 0xDFFF && text.charCodeAt(offset - 1) >= 0xD800 && text.charCodeAt(offset - 1) <= 0xDBFF;
        return split_pair ? offset + 1 : offset;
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
        NumberAnimation {
            duration: Theme.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: Curves.ease_out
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
        Text {
            objectName: "new_project_placeholder"
            x: 12
            width: 216
            height: 34
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            visible: input.text === ""
            text: entry.new_project_placeholder
            textFormat: Text.PlainText
            color: Theme.text_muted
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextInput {
            id: input
            objectName: "new_project_input"
            x: 12
            width: 216
            height: 34
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            color: Theme.text
            selectedTextColor: "#302b28"
            selectionColor: Theme.peach
            selectByMouse: true
            font.family: Theme.font
            font.pixelSize: 13
            Accessible.role: Accessible.EditableText
            Accessible.editable: true
            Accessible.readOnly: false
            onAccepted: WindowState.project_name_entered(text)
        }
    }
}
