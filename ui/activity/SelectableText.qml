import QtQuick
import Orilo

// Read-only text the user can select and copy: the bodies of the activity entries. A drag
// over it selects and does not move the list. Text that grows at its end (a streaming
// answer or output) is appended, so only its last paragraph is laid out again.
TextEdit {
    id: body

    property string content: ""
    property string font_family: ""
    property bool font_italic: false
    property string shown: ""

    function show(value) {
        if (value === shown)
            return;
        if (shown !== "" && value.length > shown.length && value.startsWith(shown))
            insert(length, value.slice(shown.length));
        else
            text = value;
        shown = value;
    }

    onContentChanged: show(content)
    Component.onCompleted: show(content)

    readOnly: true
    selectByMouse: true
    persistentSelection: false
    activeFocusOnPress: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    font.pointSize: Theme.points(11.5)
    font.family: font_family !== "" ? font_family : Theme.font
    font.italic: font_italic
    selectionColor: Theme.peach
    selectedTextColor: "#302b28"
    Accessible.role: Accessible.EditableText
    Accessible.readOnly: true
}
