import QtQuick
import Orilo

// The row menu's Restore entry, for an archived conversation.
MenuEntry {
    label: qsTr("Restore")
    icon_path: Icons.restore

    onClicked: {
        const id = WindowState.menu_target.id;
        WindowState.menu_kind = WindowState.Plain;
        WindowState.request_menu_close();
        WindowState.sidebar_restore(id);
    }
}
