import QtQuick
import Orilo

// A heading of an answer, of any level: plain text that can be selected, with the pointer or
// the keyboard once clicked into, and copied, not changed.
TextEdit {
    // 1 to 6.
    property int level: 0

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
    Accessible.role: Accessible.Heading
    Accessible.name: text
    // Qt's bridge carries no attributes, where a reader looks for the level.
    Accessible.description: level > 0 ? Fill.text(qsTr("Level {}"), level) : ""
}
