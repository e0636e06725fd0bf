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
            items: PaneRows.conversation_model(harness, 5000)
            Component.onCompleted: bench_case.pane = this
        }
    }
    property int updates: 900
    property var goals: ({
            "change_to_frame_max_ms": 33,
            "qml_warnings": 0
        })

    // The jump to the top is a Home, not a page: it is made before the clock starts.
    function prepare() {
        pane.scroll_list("Home");
    }
    function update(i) {
        const list = pane.message_list;
        const before = list.contentY;
        pane.scroll_list("PageDown");
        if (list.contentY <= before && list.contentY < Scrolling.end_y(list) - 0.5)
            throw new Error("Page Down did not move the list:" + " " + before + " " + "to" + " " + list.contentY);
    }
}
