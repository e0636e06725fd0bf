import QtQuick
import Orilo
import "sidebar/SidebarBench.js" as SidebarBench

// Rows growing in and shrinking away in view all the time: a conversation added at the top
// each frame, one further down set leaving, and rows that have shrunk removed.
QtObject {
    id: bench_case

    property var fixture: SidebarBench.fixture(4, 40, true)
    property size window_size: Qt.size(260, 820)
    property Component scene: Component {
        ProjectList {
            width: 260
            height: 820
        }
    }
    property int updates: 300
    property var leaving_ids: []
    property var goals: ({
            "change_to_frame_p95_ms": 16,
            "idle_fps": 0
        })

    function index_of(model, id) {
        for (let r = 0; r < model.count; ++r) {
            if (model.get(r).id === id)
                return r;
        }
        return -1;
    }
    function update(i) {
        const model = MainWindow.conversations;
        // Rows set leaving 20 updates ago have shrunk away.
        if (leaving_ids.length > 20) {
            const gone = index_of(model, leaving_ids.shift());
            if (gone >= 0)
                harness.remove_rows(model, gone, 1);
        }
        const row = SidebarBench.conversation(0, 1000 + i);
        harness.insert_rows(model, 1, [row]);
        const leaving = 12;
        const shrinking = model.get(leaving);
        if (shrinking.kind === 1 && !shrinking.leaving) {
            shrinking.leaving = true;
            harness.set_row(model, leaving, shrinking);
            leaving_ids.push(shrinking.id);
        }
    }
}
