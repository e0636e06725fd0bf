import QtQuick
import Orilo

// The row menu's Restore entry, for an archived conversation.
MenuEntry {
    label: qsTr("Restore")
    icon_path: "M4 12a8 8 0 1 0 2.3-5.7M4 4v4h4"

    onClicked: {
        const id = WindowState.menu_target.id;
        WindowState.menu_kind = WindowState.Plain;
        WindowState.request_menu_close();
        WindowState.sidebar_restore(id);
    }
}
