import QtQuick
import Orilo

// The thinking text of an unfolded thinking block: read-only, selectable.
TextEdit {
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    wrapMode: TextEdit.Wrap
    font.family: Theme.font
    font.pointSize: Theme.points(12.5)
    color: Theme.text_secondary
    selectionColor: Theme.peach
    selectedTextColor: Theme.selected_text
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
