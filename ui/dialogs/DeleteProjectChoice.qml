import QtQuick
import Orilo

// What becomes of a deleted project's conversations: kept in General, or deleted too.
Row {
    width: 212
    height: 26
    spacing: 6

    ChoiceChip {
        objectName: "keep_chip"
        check_name: "KeepChoiceIcon"
        label: qsTr("Keep in General")
        selected: !WindowState.menu_delete_conversations
        onClicked: WindowState.menu_delete_conversations = false
    }
    ChoiceChip {
        objectName: "delete_chip"
        check_name: "DeleteChoiceIcon"
        label: qsTr("Delete them too")
        selected: WindowState.menu_delete_conversations
        danger: true
        onClicked: WindowState.menu_delete_conversations = true
    }
}
