import QtQuick
import Orilo

// Shared set-up of the sidebar tests: the interface and the window state back
// at their start, the dark palette and no animation; every private action
// raised recorded as `name(arguments)`.
Item {
    id: fixture

    property var actions: []

    // The roles of the core's sidebar rows.
    readonly property var roles: ["id", "title", "kind", "count", "column", "expanded", "running", "fresh", "leaving", "selected", "locked", "member_count"]

    function reset() {
        harness.reset();
        MainWindow.theme.dark = true;
        MainWindow.theme.reduced_motion = true;
        WindowState.renaming_id = "";
        WindowState.rename_text_id = "";
        WindowState.rename_text = "";
        WindowState.menu_target = ({});
        WindowState.menu_popup = null;
        WindowState.menu_kind = 0;
        WindowState.menu_x = 0;
        WindowState.menu_y = 0;
        WindowState.menu_closing = false;
        WindowState.menu_confirming = true;
        WindowState.menu_delete_conversations = true;
        WindowState.sidebar_origin = Qt.point(0, 0);
        WindowState.window_height = 820;
        harness.select_language("en");
        actions = [];
    }
    // A row with every role: defaults, then the given fields.
    function row(fields) {
        return Object.assign({
                "id": "c1",
                "title": "Row",
                "kind": ConversationKind.Conversation,
                "count": 0,
                "column": BoardColumn.Todo,
                "expanded": false,
                "running": false,
                "fresh": false,
                "leaving": false,
                "selected": false,
                "locked": false,
                "member_count": 0
            }, fields);
    }
    function model(rows) {
        return harness.make_model(roles, rows.map(r => row(r)));
    }
    function record(text) {
        actions = actions.concat([text]);
    }

    Connections {
        target: WindowState
        function onSidebar_toggle_project(id) {
            fixture.record("sidebar_toggle_project(" + JSON.stringify(id) + ")");
        }
        function onSidebar_select(id) {
            fixture.record("sidebar_select(" + JSON.stringify(id) + ")");
        }
        function onSidebar_toggle_archived() {
            fixture.record("sidebar_toggle_archived()");
        }
        function onSidebar_new_conversation(id) {
            fixture.record("sidebar_new_conversation(" + JSON.stringify(id) + ")");
        }
        function onSidebar_restore(id) {
            fixture.record("sidebar_restore(" + JSON.stringify(id) + ")");
        }
        function onSidebar_rename(id, title) {
            fixture.record("sidebar_rename(" + JSON.stringify(id) + ", " + JSON.stringify(title) + ")");
        }
        function onSidebar_rename_project(id, name) {
            fixture.record("sidebar_rename_project(" + JSON.stringify(id) + ", " + JSON.stringify(name) + ")");
        }
        function onPlan_usage_clicked() {
            fixture.record("plan_usage_clicked()");
        }
        function onView_chosen(index) {
            fixture.record("view_chosen(" + index + ")");
        }
    }
}
