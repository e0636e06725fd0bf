import QtQuick
import Orilo

// A heading of an answer, of any level: plain text that can be selected, not changed.
TextEdit {
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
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
