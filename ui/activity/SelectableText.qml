import QtQuick
import Orilo

// Read-only text the user can select and copy: the bodies of the activity entries. A drag
// over it selects and does not move the list.
TextEdit {
    id: body

    property string font_family: ""
    property bool font_italic: false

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
