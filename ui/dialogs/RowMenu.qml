import QtQuick
import Orilo

// The actions on the row the sidebar menu was opened for: Rename, Archive or Restore, and
// Delete, which turns the menu into the delete confirmation. The General project's Rename and
// Delete are dimmed and inert, with a note saying why.
Column {
    id: menu

    // The row the menu was opened for, as a copy of its fields.
    readonly property ConversationRow target: ConversationRow {
        source: WindowState.menu_target
    }
    readonly property bool locked: target.locked === true

    width: 228
    spacing: 2

    MenuEntry {
        objectName: "rename_entry"
        width: menu.width
        label: qsTr("Rename")
        icon_path: Icons.pencil
        enabled: !menu.locked
        onClicked: {
            WindowState.menu_kind = WindowState.Rename;
            WindowState.request_menu_close();
        }
    }
    ArchiveMenuItem {
        objectName: "archive_entry"
        width: menu.width
        visible: menu.target.kind === ConversationKind.Conversation
        Accessible.ignored: !visible
    }
    RestoreMenuItem {
        objectName: "restore_entry"
        width: menu.width
        visible: menu.target.kind === ConversationKind.Archived
        Accessible.ignored: !visible
    }
    Rectangle {
        objectName: "separator"
        width: menu.width
        height: 1
        color: Theme.divider
    }
    MenuEntry {
        objectName: "delete_entry"
        width: menu.width
        label: qsTr("Delete")
        icon_path: Icons.trash
        danger: true
        enabled: !menu.locked
        onClicked: WindowState.menu_confirming = true
    }
    GeneralProjectNote {
        objectName: "general_note"
        x: 10
        visible: menu.locked
    }
}
