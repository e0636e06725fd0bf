import QtQuick
import Orilo

// The row menu's Archive entry, for a conversation.
MenuEntry {
    label: qsTr("Archive")
    icon_path: "M3.5 5h17v4h-17zM5 9v10h14V9M10 13h4"

    onClicked: {
        const id = WindowState.menu_target.id;
        WindowState.menu_kind = WindowState.Plain;
        WindowState.request_menu_close();
        WindowState.sidebar_archive(id);
    }
}
