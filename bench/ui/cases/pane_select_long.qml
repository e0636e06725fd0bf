import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// Selecting a conversation of 5,000 rows: the time from the change to the first frame, which
// must already show the end of the conversation.
QtObject {
    id: bench_case

    property ConversationPane pane: null
    property var long_model: PaneRows.conversation_model(harness, 5000)
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        ConversationPane {
            width: 1016
            height: 764
            folder: "~/src/app"
            title: "A long conversation"
            items: harness.make_model(PaneRows.roles, [])
            Component.onCompleted: bench_case.pane = this
        }
    }
    property int updates: 2
    property var goals: ({
            "change_to_frame_max_ms": 150,
            "qml_warnings": 0
        })

    function update(i) {
        if (i === 0) {
            // As the core does it: the selection first, then the rows.
            pane.conversation_changed();
            pane.items = long_model;
            return;
        }
        const list = pane.message_list;
        if (Math.abs(list.contentY - Scrolling.end_y(list)) > 0.5)
            throw new Error("the first frame is not at the end:" + " " + list.contentY + " " + "of" + " " + Scrolling.end_y(list));
    }
}
