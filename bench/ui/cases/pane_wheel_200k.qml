import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// Mouse-wheel steps up through a 200 KB answer, one notch at a time: each step must reach
// the screen within 33 ms.
QtObject {
    id: bench_case

    property ConversationPane pane: null
    // Made with the case, before the clock starts.
    property var model: harness.make_model(PaneRows.roles, [PaneRows.user("Explain the build log"), PaneRows.answer(PaneRows.long_text(200000))])
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        ConversationPane {
            width: 1016
            height: 764
            folder: "~/src/app"
            title: "A long answer"
            items: bench_case.model
            Component.onCompleted: bench_case.pane = this
        }
    }
    property int updates: 60
    // Time for the wheel's short glide to end between the steps.
    property int update_interval: 250
    property var goals: ({
            "change_to_frame_max_ms": 33,
            "qml_warnings": 0
        })

    function update(i) {
        bench_input.wheel(pane.message_list, 120);
    }
}
