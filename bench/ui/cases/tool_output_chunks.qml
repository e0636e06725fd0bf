import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// A running tool's output growing chunk by chunk past 64 KiB, its area open at the end of
// the transcript: each chunk must reach the screen within 16 ms.
QtObject {
    id: bench_case

    property string output: PaneRows.log_lines(0, 800)
    property int next_line: 800
    // Made once: a binding would make a new model each time the text grows.
    property var model: null
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        ConversationPane {
            width: 1016
            height: 764
            folder: "~/src/app"
            title: "A long build"
            running: true
            items: bench_case.model
        }
    }
    property int updates: 250
    property int update_interval: 20
    property var goals: ({
            "change_to_frame_p95_ms": 16,
            "qml_warnings": 0
        })

    Component.onCompleted: model = harness.make_model(PaneRows.roles, [PaneRows.user("Build it"), PaneRows.answer("Building the whole tree first."), PaneRows.tool("t1", ToolStatus.Running, "bash", "make -j4", output)])

    function update(i) {
        output += "\n" + PaneRows.log_lines(next_line, 3);
        next_line += 3;
        harness.set_row(model, 2, PaneRows.tool("t1", ToolStatus.Running, "bash", "make -j4", output));
    }
}
