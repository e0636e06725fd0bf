import QtQuick
import Orilo

// The row menu's Archive entry, for a conversation.
MenuEntry {
    label: qsTr("Archive")
    icon_path: Icons.archive

    onClicked: {
        const id = WindowState.menu_target.id;
        WindowState.menu_kind = WindowState.Plain;
        WindowState.request_menu_close();
        WindowState.sidebar_archive(id);
    }
}
