import QtQuick
import Orilo

// The main window: the sidebar, the main column with the header and the page
// layers, the path hint banner and, on top, the sign-in layer.
Window {
    id: root

    // The content under the sign-in layer loads after the first frame: these are null until
    // content_ready. Not typed with the content's types, which would load them with this file.
    readonly property var loaded_content: content.item
    readonly property bool content_ready: loaded_content !== null
    readonly property var sidebar: loaded_content ? loaded_content.sidebar : null
    readonly property var pages: loaded_content ? loaded_content.pages : null
    // The conversation pane as the trackers below and the core's functions see it.
    readonly property var conversation_pane: pages ? pages.conversation_pane : null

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
            if (WindowState.adding_project && root.sidebar)
                root.sidebar.focus_new_project_input();
        }
        function onProject_name_entered(text) {
            if (text === "")
                return;
            WindowState.sidebar_create_project(text);
            if (root.sidebar)
                root.sidebar.clear_new_project_input();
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
            const popup = root.settings_page().createObject(root.contentItem);
            WindowState.settings_popup = popup;
            if (popup)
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
            if (root.conversation_pane)
                root.conversation_pane.conversation_changed();
        }

        function onScroll_to_bottom_requested() {
            if (root.conversation_pane && root.conversation_pane.follow_end)
                root.conversation_pane.scroll_to_bottom();
        }

        function onFocus_composer_requested() {
            if (root.pages)
                root.pages.focus_shown_page();
        }

        function onSet_composer_text_requested(text) {
            if (root.conversation_pane)
                root.conversation_pane.set_composer_text(text);
            else
                root.waiting_composer_text = text;
        }
    }

    // The content is loaded once the first frame is drawn (or a moment after start, for a
    // window not shown): loading it meanwhile would hold that frame up.
    property bool first_frame_drawn: false
    Connections {
        target: root
        enabled: !root.first_frame_drawn
        function onFrameSwapped() {
            root.first_frame_drawn = true;
        }
    }
    Timer {
        interval: 100
        running: !root.first_frame_drawn
        onTriggered: root.first_frame_drawn = true
    }
    // A starting text the core gave before the content was there.
    property var waiting_composer_text: undefined

    // Something shown holds the keyboard: at start, and whenever the sign-in page comes or goes
    // with the focus on what it covered.
    function focus_something() {
        focus_chain.focus_first();
    }
    Connections {
        target: MainWindow
        function onAccount_stateChanged() {
            Qt.callLater(root.focus_something);
        }
    }
    Connections {
        target: sign_in_layer
        function onVisibleChanged() {
            Qt.callLater(root.focus_something);
        }
    }
    onActiveChanged: if (active)
        Qt.callLater(root.focus_something)

    // What the core told the content before it was loaded.
    function content_loaded() {
        Qt.callLater(root.focus_something);
        root.loaded_content.loaded = true;
        const pane = root.loaded_content.pages.conversation_pane;
        if (MainWindow.selected_id !== "")
            pane.conversation_changed();
        if (root.waiting_composer_text !== undefined)
            pane.set_composer_text(root.waiting_composer_text);
        root.waiting_composer_text = undefined;
    }

    // Loaded when first opened, not with this file: it would hold up the first frame.
    property Component settings_component: null
    function settings_page() {
        if (!settings_component) {
            settings_component = Qt.createComponent("settings/SettingsPage.qml");
            if (settings_component.status !== Component.Ready)
                console.error("the settings page:", settings_component.errorString());
        }
        return settings_component;
    }

    // Everything under the sign-in layer, loaded while the layer covers the window. While the
    // account is not signed in it takes no input and no keyboard focus; while the layer covers
    // it fully it is not drawn, and assistive technology does not find what it covers.
    Loader {
        id: content
        objectName: "window_content"
        anchors.fill: parent
        enabled: MainWindow.account_state === AccountState.SignedIn
        visible: sign_in_layer.opacity < 1
        AccessibleExtra.sends_visibility: true
        asynchronous: true
        source: root.first_frame_drawn ? "window/WindowContent.qml" : ""
        onLoaded: root.content_loaded()
    }

    SignInLayer {
        id: sign_in_layer
        objectName: "sign_in_layer"
        anchors.fill: parent
        content_ready: root.content_ready
    }

    Announcer {
        objectName: "announcer"
    }

    OtherConversationsAnnouncer {
    }

    // Asked when a close finds changes that still cannot be saved. Made only then, in the
    // window's content item as the other popups are; it destroys itself when it closes.
    property QtObject quit_question_popup: null
    property Component quit_question_component: null
    function quit_question() {
        if (!quit_question_component) {
            quit_question_component = Qt.createComponent("dialogs/QuitQuestion.qml");
            if (quit_question_component.status !== Component.Ready)
                console.error("the quit question:", quit_question_component.errorString());
        }
        return quit_question_component;
    }
    Connections {
        target: MainWindow.quit_question
        function onChanged() {
            if (!MainWindow.quit_question.open || root.quit_question_popup)
                return;
            const popup = root.quit_question().createObject(root.contentItem);
            root.quit_question_popup = popup;
            if (popup)
                popup.open();
        }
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
