import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// A 200 KB answer streaming at 50 deltas a second with the activity panel closed, the baseline of
// pane_stream_activity_open.
QtObject {
    id: bench_case

    property ConversationPane pane: null
    property string answer: PaneRows.long_text(200000)
    // Made once: a binding would make a new model each time the text grows.
    property var model: null
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        ConversationPane {
            width: 1016
            height: 764
            folder: "~/src/app"
            title: "A long answer"
            running: true
            activity_open: false
            items: bench_case.model
            Component.onCompleted: bench_case.pane = this
        }
    }
    property int updates: 250
    property int update_interval: 20
    property var goals: ({
            "change_to_frame_p50_ms": 16,
            "qml_warnings": 0
        })

    Component.onCompleted: model = harness.make_model(PaneRows.roles, [PaneRows.user("Explain the build log"), PaneRows.answer(answer, true)])

    function update(i) {
        answer += " delta " + i + " of the answer,";
        harness.set_row(model, 1, PaneRows.answer(answer, true));
    }
}
