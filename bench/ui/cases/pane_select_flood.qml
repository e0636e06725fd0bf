import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// Selecting a conversation whose answer came as a flood of tiny pieces: one paragraph of about
// 600 KB. The first frame after the change must show the answer's end, and the pane must go
// idle after it.
QtObject {
    id: bench_case

    property ConversationPane pane: null
    // Made with the case, before the clock starts.
    property var flood_model: harness.make_model(PaneRows.roles, [PaneRows.user("Say it all at once"), PaneRows.answer(PaneRows.one_paragraph(600000))])
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        ConversationPane {
            width: 1016
            height: 764
            folder: "~/src/app"
            title: "A flood"
            items: harness.make_model(PaneRows.roles, [])
            Component.onCompleted: bench_case.pane = this
        }
    }
    property int updates: 2
    property var goals: ({
            "change_to_frame_max_ms": 150,
            "idle_fps": 0,
            "qml_warnings": 0
        })

    function update(i) {
        if (i === 0) {
            // As the core does it: the selection first, then the rows.
            pane.conversation_changed();
            pane.items = flood_model;
            return;
        }
        const list = pane.message_list;
        if (Math.abs(list.contentY - Scrolling.end_y(list)) > 0.5)
            throw new Error("the first frame is not at the end:" + " " + list.contentY + " " + "of" + " " + Scrolling.end_y(list));
    }
}
