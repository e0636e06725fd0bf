import QtQuick
import Orilo

// A heading of an answer, of any level: plain text that can be selected, with the pointer or
// the keyboard once clicked into, and copied, not changed.
TextEdit {
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    wrapMode: TextEdit.Wrap
    font.family: Theme.font
    font.pixelSize: 16
    font.weight: Font.DemiBold
    color: Theme.text
    selectionColor: Theme.peach
    selectedTextColor: Theme.selected_text
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
