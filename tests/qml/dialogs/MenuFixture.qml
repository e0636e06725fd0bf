import QtQuick
import Orilo

// Opens the sidebar's row menu the way a sidebar row does, by filling the menu state of
// WindowState, and puts that state back between tests.
Item {
    id: fixture

    // Rows as the sidebar's model gives them.
    readonly property var conversation: ({
            "id": "c1",
            "title": "Notes",
            "kind": ConversationKind.Conversation,
            "locked": false,
            "member_count": 0
        })
    readonly property var archived: ({
            "id": "c2",
            "title": "Old notes",
            "kind": ConversationKind.Archived,
            "locked": false,
            "member_count": 0
        })
    readonly property var general: ({
            "id": "general",
            "title": "General",
            "kind": ConversationKind.ProjectHeader,
            "locked": true,
            "member_count": 4
        })
    function project(members, title) {
        return {
            "id": "p1",
            "title": title === undefined ? "Work" : title,
            "kind": ConversationKind.ProjectHeader,
            "locked": false,
            "member_count": members
        };
    }

    function reset_menu() {
        if (WindowState.menu_popup)
            WindowState.menu_popup.close();
        WindowState.menu_popup = null;
        WindowState.menu_closing = false;
        WindowState.menu_kind = 0;
        WindowState.menu_confirming = false;
        WindowState.menu_delete_conversations = false;
        WindowState.renaming_id = "";
        WindowState.menu_x = 0;
        WindowState.menu_y = 0;
    }

    // What a row does on a right press or a click on its More button: a copy of the row, the
    // flags cleared, the point measured from the sidebar and kept above the window's bottom.
    function request_menu(row, x, y) {
        WindowState.menu_target = Object.assign({}, row);
        WindowState.menu_confirming = false;
        WindowState.menu_delete_conversations = false;
        WindowState.menu_closing = false;
        WindowState.menu_x = x === undefined ? 40 : x;
        WindowState.menu_y = Math.min(y === undefined ? 120 : y, WindowState.window_height - 190);
    }

    // The state a test compares before and after something that must leave it alone.
    function snapshot() {
        return JSON.stringify({
                "target": WindowState.menu_target,
                "x": WindowState.menu_x,
                "y": WindowState.menu_y,
                "closing": WindowState.menu_closing,
                "kind": WindowState.menu_kind,
                "confirming": WindowState.menu_confirming,
                "delete_conversations": WindowState.menu_delete_conversations,
                "renaming_id": WindowState.renaming_id
            });
    }
}
