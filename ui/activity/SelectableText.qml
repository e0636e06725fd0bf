import QtQuick
import Orilo

// Read-only text the user can select and copy: the bodies of the activity entries. A drag
// over it selects and does not move the list. Text that grows at its end (a streaming
// answer or output) is appended, so only its last paragraph is laid out again. With
// `show_marks`, agent-supplied text shows what acts unseen in it as marks (ShownText).
TextEdit {
    id: body

    property string content: ""
    property string font_family: ""
    property bool font_italic: false
    property real font_pixels: 11.5
    property string shown: ""
    property bool show_marks: false
    // Line feeds stay line breaks; otherwise they are marked, as on a single line.
    property bool line_breaks: true
    property color mark_color: Theme.invisible_mark
    readonly property string marked: show_marks ? ShownText.rich(content, mark_color, line_breaks) : ""

    function show(value) {
        if (marked !== "") {
            text = marked;
            shown = "";
            return;
        }
        if (textFormat !== TextEdit.PlainText) {
            textFormat = TextEdit.PlainText;
            text = value;
            shown = value;
            return;
        }
        if (value === shown)
            return;
        if (shown !== "" && value.length > shown.length && value.startsWith(shown))
            insert(length, value.slice(shown.length));
        else
            text = value;
        shown = value;
    }

    onContentChanged: show(content)
    onMarkedChanged: {
        if (marked !== "")
            textFormat = TextEdit.RichText;
        show(content);
    }
    Component.onCompleted: {
        if (marked !== "")
            textFormat = TextEdit.RichText;
        show(content);
    }

    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    persistentSelection: false
    activeFocusOnPress: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    font.pointSize: Theme.points(font_pixels)
    font.family: font_family !== "" ? font_family : Theme.font
    font.italic: font_italic
    selectionColor: Theme.peach
    selectedTextColor: Theme.selected_text
    Accessible.role: Accessible.EditableText
    Accessible.readOnly: true
}
