import QtQuick
import Orilo

// Shows the sidebar's row menu. A row asks for it by filling the menu state of WindowState (a
// copy of itself in menu_target, the cleared flags, menu_x and menu_y); once the row's handler
// has finished, the open menu closes at once and a new one opens in the window's content item.
QtObject {
    id: host

    // The item the menu is shown in: the window's content item.
    property Item window_content: null

    function show_menu() {
        const target = WindowState.menu_target;
        if (!window_content || !target || target.id === undefined || target.id === "")
            return;
        if (MainWindow.account_state !== AccountState.SignedIn)
            return;
        const open_popup = WindowState.menu_popup;
        WindowState.menu_popup = null;
        if (open_popup)
            open_popup.close();
        if (!popup_component) {
            popup_component = Qt.createComponent("SidebarMenuPopup.qml");
            if (popup_component.status !== Component.Ready)
                console.error("the sidebar menu:", popup_component.errorString());
        }
        const popup = popup_component.createObject(window_content);
        WindowState.menu_popup = popup;
        if (popup)
            popup.open();
    }

    property Connections requests: Connections {
        target: WindowState
        function onMenu_targetChanged() {
            Qt.callLater(host.show_menu);
        }
    }
    // Loaded when first shown, not with the window: it would hold up the first frame.
    property Component popup_component: null
}
