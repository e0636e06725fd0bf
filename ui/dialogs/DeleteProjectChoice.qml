import QtQuick
import Orilo

// What becomes of a deleted project's conversations: kept in General, or deleted too.
// The chips sit side by side, their padding narrowed as far as 6 px when the labels need it;
// when even that is too wide the second chip goes under the first. The room is worked out for
// a check mark on either chip, so the chips never run past the card nor change lines on a click.
Item {
    id: choice

    readonly property real spacing: 6
    readonly property real fitted_padding: Math.min(10, Math.floor((width - spacing - 12 - 5 - keep.label_width - delete_them.label_width) / 4))
    readonly property bool one_line: fitted_padding >= 6

    width: 212
    height: one_line ? 26 : 26 + spacing + 26
    implicitHeight: height

    ChoiceChip {
        id: keep
        objectName: "keep_chip"
        side_padding: choice.one_line ? choice.fitted_padding : 10
        check_name: "KeepChoiceIcon"
        label: qsTr("Keep in General")
        selected: !WindowState.menu_delete_conversations
        onClicked: WindowState.menu_delete_conversations = false
    }
    ChoiceChip {
        id: delete_them
        objectName: "delete_chip"
        x: choice.one_line ? keep.width + choice.spacing : 0
        y: choice.one_line ? 0 : 26 + choice.spacing
        side_padding: keep.side_padding
        check_name: "DeleteChoiceIcon"
        label: qsTr("Delete them too")
        selected: WindowState.menu_delete_conversations
        danger: true
        onClicked: WindowState.menu_delete_conversations = true
    }
}
