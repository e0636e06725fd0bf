import QtQuick
import Orilo

// The Markdown blocks of an answer, 10 px apart. The blocks model is kept in sync by position,
// so an entry and its block stay while the answer streams in. Only the blocks near the list's
// view are made: a long answer would otherwise keep thousands of texts to draw and lay out.
Column {
    id: list

    property var blocks: null
    property bool streaming: false
    // The part of the list the view shows, in this column's coordinates.
    property real view_top: -1e9
    property real view_bottom: 1e9

    signal open_link(string url)

    spacing: 10

    // Blocks this far beyond the view are still made, so scrolling finds them ready.
    readonly property real margin: 1200
    // The blocks made from the last placing: [first, last], and how many there were.
    property int near_first: 0
    property int near_last: -1
    property int placed_count: 0

    // Blocks not made yet: a batch of many new blocks (a flood of pieces, an answer opened
    // whole) is made a few milliseconds' worth each frame, the newest first.
    property var waiting: []
    property int waiting_count: 0
    property var budget: ({
            "start": -1
        })
    readonly property int budget_ms: 8

    onView_topChanged: place()
    onView_bottomChanged: place()

    // Whether one more block may be made before the next frame: the budget starts with the
    // first block made after a frame.
    function may_make() {
        const now = Date.now();
        if (budget.start < 0)
            budget.start = now;
        return now - budget.start < budget_ms;
    }

    Connections {
        target: list.Window.window
        function onAfterAnimating() {
            list.budget.start = -1;
        }
    }

    function wait_to_make(item) {
        waiting.push(item);
        waiting_count = waiting.length;
    }

    function make_waiting() {
        while (waiting.length > 0 && may_make()) {
            const item = waiting.pop();
            // A block removed meanwhile reads as undefined.
            if (item && item.made_once === false)
                item.near = true;
        }
        waiting_count = waiting.length;
        place();
    }

    FrameAnimation {
        running: list.waiting_count > 0
        onTriggered: list.make_waiting()
    }

    // The first block whose bottom is at or below y, or the count.
    function first_below(y) {
        let low = 0, high = repeater.count;
        while (low < high) {
            const middle = (low + high) >> 1;
            const item = repeater.itemAt(middle);
            if (item && item.y + item.height < y)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }
    // The first block from `from` whose top is below y, or the count.
    function first_after(from, y) {
        let low = from, high = repeater.count;
        while (low < high) {
            const middle = (low + high) >> 1;
            const item = repeater.itemAt(middle);
            if (!item || item.y <= y)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // A block not made yet stays waiting for its turn.
    function set_near(from, to, first, last) {
        for (let i = Math.max(0, from); i <= to && i < repeater.count; ++i) {
            const item = repeater.itemAt(i);
            if (item && item.made_once)
                item.near = i >= first && i <= last;
        }
    }

    // Makes the blocks near the view and lets the others go; only the blocks whose state
    // changes are visited. A block added since the last placing is made at first, or waits.
    function place() {
        const count = repeater.count;
        const first = first_below(view_top - margin);
        const last = first_after(first, view_bottom + margin) - 1;
        if (count < placed_count) {
            set_near(0, count - 1, first, last);
        } else {
            set_near(near_first, near_last, first, last);
            set_near(placed_count, count - 1, first, last);
            set_near(first, last, first, last);
        }
        near_first = first;
        near_last = last;
        placed_count = count;
    }

    Repeater {
        id: repeater

        model: list.blocks

        // Qt 6.4's qmllint does not see this file's ids inside a delegate.
        // qmllint disable unqualified
        delegate: MarkdownBlockEntry {
            required property var model
            required property int index

            objectName: "block_" + index
            width: list.width
            block: model
            streaming: list.streaming
            // Decided once, as the block is made; placing sets it from then on.
            near: list.may_make()
            onOpen_link: url => list.open_link(url)
            Component.onCompleted: {
                if (!near)
                    list.wait_to_make(this);
            }
        }
        // qmllint enable unqualified
    }
}
