import QtQuick
import Orilo
import "sidebar/SidebarBench.js" as SidebarBench

// Projects of 200 conversations collapsed one after another at the top of the list: the
// header changes and its 200 rows go, as the core's keyed update does.
QtObject {
    property var fixture: SidebarBench.fixture(6, 200, true)
    property size window_size: Qt.size(260, 820)
    property Component scene: Component {
        ProjectList {
            width: 260
            height: 820
        }
    }
    property int updates: 5
    property int update_interval: 400
    property var goals: ({
            "change_to_frame_max_ms": 100,
            "idle_fps": 0
        })

    // Project i's header is row i once the projects before it are collapsed.
    function update(i) {
        const model = MainWindow.conversations;
        harness.set_row(model, i, SidebarBench.header(i, 200, false));
        harness.remove_rows(model, i + 1, 200);
    }
}
