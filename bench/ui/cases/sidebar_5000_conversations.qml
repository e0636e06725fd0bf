import QtQuick
import Orilo
import "sidebar/SidebarBench.js" as SidebarBench

// What 5,000 conversations in 50 expanded projects add to the sidebar: the list starts
// empty, then takes the whole model at once, as at start-up. The model is made before the
// window, so the time and memory measured are the list's own.
QtObject {
    id: bench_case

    readonly property var full: harness.make_model(SidebarBench.roles, SidebarBench.rows(50, 100, true))
    property var fixture: SidebarBench.fixture(0, 0, true)
    property size window_size: Qt.size(260, 820)
    property Component scene: Component {
        ProjectList {
            width: 260
            height: 820
        }
    }
    property int updates: 1
    property var goals: ({
            "change_to_frame_max_ms": 100,
            "rss_growth_kib": 20480,
            "idle_fps": 0
        })

    function update(i) {
        harness.set_state("conversations", bench_case.full);
    }
}
