import QtQuick
import Orilo
import "sidebar/SidebarBench.js" as SidebarBench

// The whole window in the classic view with 5,000 conversations in 50 expanded projects: Tab
// a hundred times from a row in the middle of the sidebar, then Shift+Tab a hundred times.
// Each update is one key, the list making and scrolling to the row it reaches.
QtObject {
    property var fixture: {
        const sidebar = SidebarBench.fixture(50, 100, true);
        sidebar.properties.view = View.Classic;
        // One open, as the welcome pane's logo never stops moving.
        sidebar.properties.selected_id = "c0-1";
        sidebar.properties.selected_title = "Conversation 1 of project 0";
        sidebar.properties.selected_workdir = "/srv/work/repo";
        sidebar.properties.selected_has_workdir = true;
        return sidebar;
    }
    property int updates: 200
    property var goals: ({
            "change_to_frame_max_ms": 33,
            "idle_fps": 0
        })

    function prepare() {
        const list = bench_input.item("project_list") as ListView;
        list.positionViewAtIndex(2500, ListView.Beginning);
        list.forceLayout();
        list.itemAtIndex(2500).forceActiveFocus();
    }
    function update(i) {
        bench_input.key(i < 100 ? Qt.Key_Tab : Qt.Key_Backtab, i < 100 ? Qt.NoModifier : Qt.ShiftModifier);
    }
}
