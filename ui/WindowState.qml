pragma Singleton
import QtQuick

// Window state that only the screens read and write, and the main window's private actions.
// A component raises an action by calling it (WindowState.sidebar_select(row.id)); Main.qml
// installs one handler per action.
QtObject {
    id: state

    enum MenuKind {
        Plain,
        Rename
    }

    // Private actions.
    signal new_conversation_clicked
    signal add_project_clicked
    signal project_name_entered(string text)
    signal sidebar_create_project(string name)
    signal sidebar_new_conversation(string project_id)
    signal sidebar_select(string id)
    signal sidebar_toggle_project(string id)
    signal sidebar_toggle_archived
    signal sidebar_restore(string id)
    signal sidebar_rename(string id, string title)
    signal sidebar_rename_project(string id, string name)
    signal sidebar_archive(string id)
    signal sidebar_delete(string id)
    signal sidebar_delete_project(string id, bool delete_conversations)
    signal plan_usage_clicked
    signal view_chosen(int index)
    signal theme_clicked
    signal settings_clicked
    signal path_hint_closed
    signal account_clicked
    signal sign_out_clicked
    signal sidebar_sign_out
    // Spoken by a screen reader, unprompted: what arrived or ended without the user moving.
    signal announce(string text)

    // The sidebar's row menu.
    property var menu_target: ({})
    property real menu_x: 0
    property real menu_y: 0
    property var menu_popup: null
    property bool menu_closing: false
    // What follows when the menu has closed: a MenuKind.
    property int menu_kind: WindowState.Plain
    property bool menu_confirming: false
    property bool menu_delete_conversations: false
    property string renaming_id: ""
    // What was typed into the inline rename of the row rename_text_id, kept here
    // because list rows come and go as the list scrolls.
    property string rename_text_id: ""
    property string rename_text: ""

    // Bound by Main.qml.
    property point sidebar_origin: Qt.point(0, 0)
    property real window_height: 0

    property bool adding_project: false
    property bool language_menu_open: false
    property var settings_popup: null

    // While a menu action waits for the menu to go, the menu closes on the next tick.
    property Timer menu_timer: Timer {
        interval: 120
        repeat: true
        running: state.menu_closing
        onTriggered: state.close_menu()
    }

    function close_menu() {
        menu_closing = false;
        const popup = menu_popup;
        menu_popup = null;
        if (popup)
            popup.close();
        if (menu_kind === WindowState.Rename)
            renaming_id = menu_target.id;
        menu_kind = WindowState.Plain;
    }

    // Whether the focus is on item or inside it: a row or a card shows its hidden buttons
    // while the keyboard is on it, as it does under the pointer. Pass item.Window.activeFocusItem,
    // so a binding follows the focus.
    function holds_focus(item: Item, focus_item: Item): bool {
        for (let at = focus_item; at; at = at.parent) {
            if (at === item)
                return true;
        }
        return false;
    }

    // How a menu action closes the menu: at once under reduced motion, else on the timer.
    function request_menu_close() {
        if (Theme.reduced_motion)
            close_menu();
        else
            menu_closing = true;
    }
}
