import QtQuick
import Orilo

// The main window: the sidebar, the main column with the header and the page
// layers, the path hint banner and, on top, the sign-in layer.
Window {
    id: root

    readonly property alias sidebar: sidebar
    readonly property alias pages: pages
    // The conversation pane as the trackers below and the core's functions see it.
    readonly property ConversationPane conversation_pane: pages.conversation_pane

    width: 1280
    height: 820
    minimumWidth: 900
    minimumHeight: 600
    title: "Orilo"
    color: Theme.background

    // The private actions of the window, installed once: a handler that
    // changes the view does so before it raises the public callback, so the
    // core already sees the new view.
    Connections {
        target: WindowState

        function onNew_conversation_clicked() {
            WindowState.sidebar_new_conversation("");
        }
        function onAdd_project_clicked() {
            WindowState.adding_project = !WindowState.adding_project;
            if (WindowState.adding_project)
                sidebar.focus_new_project_input();
        }
        function onProject_name_entered(text) {
            if (text === "")
                return;
            WindowState.sidebar_create_project(text);
            sidebar.clear_new_project_input();
            WindowState.adding_project = false;
        }
        function onSidebar_create_project(name) {
            MainWindow.create_project(name);
        }
        function onSidebar_new_conversation(project_id) {
            if (MainWindow.view === View.Usage)
                MainWindow.view = View.Classic;
            MainWindow.new_conversation(project_id);
        }
        function onSidebar_select(id) {
            if (MainWindow.view === View.Usage)
                MainWindow.view = View.Classic;
            MainWindow.select_conversation(id);
        }
        function onSidebar_toggle_project(id) {
            MainWindow.toggle_project(id);
        }
        function onSidebar_toggle_archived() {
            MainWindow.toggle_archived();
        }
        function onSidebar_restore(id) {
            MainWindow.restore_conversation(id);
        }
        function onSidebar_rename(id, title) {
            MainWindow.rename_conversation(id, title);
        }
        function onSidebar_rename_project(id, name) {
            MainWindow.rename_project(id, name);
        }
        function onSidebar_archive(id) {
            MainWindow.archive_conversation(id);
        }
        function onSidebar_delete(id) {
            MainWindow.delete_conversation(id);
        }
        function onSidebar_delete_project(id, delete_conversations) {
            MainWindow.delete_project(id, delete_conversations);
        }
        function onPlan_usage_clicked() {
            MainWindow.view = View.Usage;
            MainWindow.usage_opened();
        }
        function onView_chosen(index) {
            MainWindow.view = index;
            MainWindow.set_view(index);
        }
        function onTheme_clicked() {
            MainWindow.set_dark(!Theme.dark);
        }
        function onSettings_clicked() {
            if (WindowState.settings_popup)
                WindowState.settings_popup.close();
            const popup = settings_page.createObject(root.contentItem) as SettingsPage;
            WindowState.settings_popup = popup;
            popup.open();
        }
        function onPath_hint_closed() {
            MainWindow.dismiss_path_hint();
        }
        function onAccount_clicked() {
            MainWindow.open_site();
        }
        function onSign_out_clicked() {
            WindowState.sidebar_sign_out();
        }
        function onSidebar_sign_out() {
            MainWindow.sign_out();
        }
    }

    Binding {
        target: WindowState
        property: "sidebar_origin"
        value: Qt.point(sidebar.x, sidebar.y)
    }
    Binding {
        target: WindowState
        property: "window_height"
        value: root.height
    }
    SidebarMenuHost {
        window_content: root.contentItem
    }

    Connections {
        target: MainWindow

        // Another conversation always starts at its end, once its rows are laid out.
        function onSelected_idChanged() {
            root.conversation_pane.conversation_changed();
        }

        function onScroll_to_bottom_requested() {
            if (root.conversation_pane.follow_end)
                root.conversation_pane.scroll_to_bottom();
        }

        function onFocus_composer_requested() {
            root.pages.focus_shown_page();
        }

        function onSet_composer_text_requested(text) {
            root.conversation_pane.set_composer_text(text);
        }
    }

    Component {
        id: settings_page
        SettingsPage {
        }
    }

    // Everything under the sign-in layer. While the account is not signed in
    // it takes no input and no keyboard focus; while the layer covers it fully
    // it is not drawn, and assistive technology does not find what it covers.
    Item {
        id: content
        objectName: "window_content"
        anchors.fill: parent
        enabled: MainWindow.account_state === AccountState.SignedIn
        visible: sign_in_layer.opacity < 1

        SidebarFrame {
            id: sidebar
            objectName: "sidebar"
            height: root.height
        }

        Item {
            id: main_column
            objectName: "main_column"
            x: 264
            width: root.width - 264
            height: root.height
            // The pages slide while they fade: they must neither cover the sidebar's edge
            // nor take its clicks.
            clip: true

            WindowHeader {
                id: header
                objectName: "header"
                width: main_column.width
            }
            PageLayers {
                id: pages
                objectName: "content_area"
                y: 56
                width: main_column.width
                height: main_column.height - 56
            }
        }

        PathHintBanner {
            objectName: "path_hint_banner"
            window_width: root.width
            window_height: root.height
        }
    }

    SignInLayer {
        id: sign_in_layer
        objectName: "sign_in_layer"
        anchors.fill: parent
    }

    // Tab and Shift+Tab between the controls, Space and Return to press them, and the ring
    // that shows where the keyboard is, above the popups.
    FocusChain {
        id: focus_chain
        window: root
    }
    FocusMark {
        objectName: "focus_mark"
        z: 2000000
        target: focus_chain.rect
        shown: focus_chain.marked
    }
}
