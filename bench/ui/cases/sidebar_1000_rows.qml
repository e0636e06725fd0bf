import QtQuick
import Orilo
import "sidebar/SidebarBench.js" as SidebarBench

// The sidebar's list with 1,000 conversations in 20 projects, every project expanded: what
// it costs to build it up to its first frame.
QtObject {
    property var fixture: SidebarBench.fixture(20, 50, true)
    property size window_size: Qt.size(260, 820)
    property Component scene: Component {
        ProjectList {
            width: 260
            height: 820
        }
    }
    property var goals: ({
            "first_frame_ms": 500,
            "idle_fps": 0
        })
}
