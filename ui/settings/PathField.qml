import QtQuick
import Orilo

// A one-line path field in a rounded box; Enter reports the text exactly as typed.
Rectangle {
    id: path_field

    property alias text: input.text
    property string placeholder_text: ""
    // The visible label of the field, its name to assistive technology.
    property string label: ""
    readonly property alias input: input

    signal accepted(string text)
    signal edited(string text)

    width: 298
    height: 36
    radius: 8
    color: Theme.surface
    border.width: 1
    border.color: input.activeFocus ? Theme.brand : Theme.border_strong
    Behavior on border.color  {
        ColorAnimation {
            duration: Theme.duration_fast
        }
    }

    TextFieldBase {
        id: input

        objectName: "path_input"
        x: 12
        width: path_field.width - 24
        height: path_field.height
        // A long path scrolls inside the box, not over its edge.
        clip: true
        font.family: Theme.font_mono
        placeholderText: path_field.placeholder_text
        Accessible.name: path_field.label
        onAccepted: path_field.accepted(text)
        onTextEdited: path_field.edited(text)
    }
}
