import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// Page Down from the top of a 5,000-row conversation towards its end, one page per frame:
// no page may take more than 33 ms to its frame.
QtObject {
    id: bench_case

    property ConversationPane pane: null
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        ConversationPane {
            width: 1016
            height: 764
            folder: "~/src/app"
            title: "A long conversation"
            items: harness.make_model(PaneRows.roles, PaneRows.conversation(5000))
            Component.onCompleted: bench_case.pane = this
        }
    }
    property int updates: 900
    property var goals: ({
            "change_to_frame_max_ms": 33,
            "qml_warnings": 0
        })

    function update(i) {
        if (i === 0) {
            pane.message_list.positionViewAtBeginning();
            pane.follow_end = false;
        }
        pane.scroll_list("PageDown");
    }
}
