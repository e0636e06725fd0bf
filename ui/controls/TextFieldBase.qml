import QtQuick
import QtQuick.Templates as T
import Orilo

// The house text field. Assistive technology's set value acts as typing; a read-only field
// refuses it but can still be selected. The placeholder shows while the field is empty.
T.TextField {
    id: field

    property bool read_only: false
    readonly property alias placeholder: placeholder_text

    // Replaces the text and reports the edit as typing does; false when the field is read-only.
    function set_value(value: string): bool {
        if (read_only)
            return false;
        text = value;
        textEdited();
        return true;
    }

    // Selects from anchor to cursor (UTF-16 offsets, as Qt counts them), clamped to the
    // text; an offset inside a surrogate pair moves forward past it.
    function set_selection(anchor: int, cursor: int) {
        select(boundary(anchor), boundary(cursor));
    }

    function boundary(offset: int): int {
        if (!(offset > 0))
            return 0;
        if (offset >= text.length)
            return text.length;
        const unit = text.charCodeAt(offset);
        const before = text.charCodeAt(offset - 1);
        const split_pair = unit >= 0xDC00 && unit <= 0xDFFF && before >= 0xD800 && before <= 0xDBFF;
        return split_pair ? offset + 1 : offset;
    }

    readOnly: read_only
    selectByMouse: true
    padding: 0
    verticalAlignment: TextInput.AlignVCenter
    color: Theme.text
    placeholderTextColor: Theme.text_muted
    selectedTextColor: Theme.selected_text
    selectionColor: Theme.peach
    font.family: Theme.font
    font.pixelSize: 13

    Accessible.role: Accessible.EditableText
    Accessible.editable: !read_only
    Accessible.readOnly: read_only

    Text {
        id: placeholder_text

        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        verticalAlignment: field.verticalAlignment
        elide: Text.ElideRight
        visible: field.text === "" && field.preeditText === ""
        text: field.placeholderText
        textFormat: Text.PlainText
        color: field.placeholderTextColor
        font: field.font
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
