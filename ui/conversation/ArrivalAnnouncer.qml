import QtQuick
import Orilo

// What a screen reader hears of the shown conversation without the user moving: a permission
// request that arrives, a notice, and the end of a turn, each once. Rows that were there when
// the conversation was opened are not news; a streamed answer is heard when the user reads it.
Item {
    id: watcher

    property PaneFrame conversation_pane: null

    readonly property var items: conversation_pane ? conversation_pane.items : null
    readonly property bool running: conversation_pane ? conversation_pane.running : false

    readonly property string conversation_id: conversation_pane ? conversation_pane.conversation_id : ""
    readonly property ApprovalTitles titles: ApprovalTitles {
    }

    // What was said of this conversation, by key; what waits for the end of this pass of the
    // event loop, when the writes of one change of the core are all in.
    property var said: ({})
    property var waiting: []
    property bool notice_waiting: false
    property bool turn_ended: false
    property bool switched: false
    // The conversation whose turn ran when last looked.
    property string running_id: ""

    function read(first, last) {
        const pane = conversation_pane;
        if (!pane || !items || pane.opened_count < 0)
            return;
        for (let index = Math.max(first, pane.opened_count); index <= last; ++index) {
            const kind = items.value(index, "kind");
            if (kind === ItemKind.Approval && items.value(index, "status") === ApprovalState.Pending)
                take("request:" + items.value(index, "request_id"), titles.spoken(items.value(index, "tool"), items.value(index, "target")), false);
            else if (kind === ItemKind.Notice)
                take("notice:" + index, ShownText.plain(items.value(index, "text"), true), true);
        }
    }
    function take(key, text, notice) {
        if (said[key])
            return;
        said[key] = true;
        waiting.push(text);
        notice_waiting = notice_waiting || notice;
        Qt.callLater(watcher.speak);
    }
    // The end of a turn is said unless it left a notice of its own (stopped, failed), or
    // another conversation was shown meanwhile.
    function speak() {
        if (turn_ended && !switched && !notice_waiting && !running && running_id === conversation_id)
            waiting.push(qsTr("Orilo finished"));
        for (const text of waiting)
            WindowState.announce(text);
        waiting = [];
        notice_waiting = false;
        turn_ended = false;
        switched = false;
        running_id = running ? conversation_id : "";
    }

    onConversation_idChanged: {
        said = {};
        switched = true;
        Qt.callLater(watcher.speak);
    }
    onRunningChanged: {
        turn_ended = !running;
        Qt.callLater(watcher.speak);
    }

    Connections {
        target: watcher.items
        function onRowsInserted(parent, first, last) {
            watcher.read(first, last);
        }
        function onDataChanged(top_left, bottom_right) {
            watcher.read(top_left.row, bottom_right.row);
        }
    }
}
