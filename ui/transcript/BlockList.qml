import QtQuick
import Orilo

// The Markdown blocks of an answer, 10 px apart. The blocks model is kept in sync by position,
// so an entry and its block stay while the answer streams in. Only the blocks near the list's
// view are made: a long answer would otherwise keep thousands of texts to draw and lay out. A
// block never made takes the height its text measures at the list's width, so a long answer
// opened whole is not made block by block only to learn its height. Blocks are placed from
// running sums of their heights: a block that grows moves only the made blocks after it, and
// the last one none. Thousands of blocks added at once get their entries a few each frame,
// and a guessed share of the height until then.
Item {
    id: list

    property var blocks: null
    property bool streaming: false
    // The part of the list the view shows, in this column's coordinates.
    property real view_top: -1e9
    property real view_bottom: 1e9
    // The rooms its blocks are known to take, kept outside the list for a later making of it:
    // {blocks, width, streaming, rooms}, for those blocks at that width only. A list made
    // again takes them at once, instead of guessing and measuring them again, and stands as
    // high as it stood.
    property var kept: null
    // The answer was there when its conversation was opened: its long texts are laid out at
    // once, so the first frame shows their ends. One that comes in meanwhile is laid out over
    // frames, and the window keeps answering.
    property bool opened: true

    signal open_link(string url)

    readonly property real spacing: 10

    // The room of each block counted so far (its height and the space below it; none for a
    // block without a size, as in a column), in a tree of sums: [0] is unused, [i] holds the
    // rooms of the blocks from i - (i & -i) to i - 1.
    property var rooms: []
    property var sums: [0]
    property real total: 0
    // The height the list shows: `total` once a change of the blocks is over. Each change of
    // the list's height makes Qt visit every block of it, so thousands of blocks added in one
    // change of the model would otherwise cost thousands of visits each.
    property real shown_total: 0
    // Set while many blocks come in or change at once: the height is shown once they are done.
    property bool holding: false
    // The blocks made now: their places follow the blocks before them.
    property var made: []

    height: implicitHeight
    implicitHeight: shown_total > 0 ? shown_total - spacing : 0

    function show_total() {
        show_later.stop();
        // Items still being made come in out of order and are counted only once all are in:
        // until then the height stays, or the list around it would move at each one.
        if (added < repeater.count && shown_total > 0)
            return;
        shown_total = total + held_room;
    }
    // Not Qt.callLater: a call left for a list destroyed meanwhile would still run.
    Timer {
        id: show_later

        interval: 0
        onTriggered: list.show_total()
    }

    // The top of block `index`: the rooms of the blocks before it.
    function top_of(index) {
        const tree = sums;
        let sum = 0;
        for (let i = index; i > 0; i -= i & -i)
            sum += tree[i];
        return sum;
    }
    function grow(index, delta) {
        const tree = sums;
        for (let i = index + 1; i < tree.length; i += i & -i)
            tree[i] += delta;
        total += delta;
    }
    function append_room(room) {
        const i = rooms.length + 1;
        rooms.push(room);
        sums.push(room + top_of(i - 1) - top_of(i - (i & -i)));
        total += room;
    }
    // The tree again from the rooms, in one pass.
    function recount() {
        const counted = rooms;
        const tree = [0];
        for (let i = 0; i < counted.length; ++i)
            tree.push(counted[i]);
        for (let i = 1; i < tree.length; ++i) {
            const up = i + (i & -i);
            if (up < tree.length)
                tree[up] += tree[i];
        }
        sums = tree;
    }
    // Puts the made blocks after `index` in their places.
    function move_made(index) {
        for (let k = 0; k < made.length; ++k) {
            const entry = made[k];
            if (entry.index > index)
                entry.y = top_of(entry.index);
        }
    }

    // A block whose item comes in order at the end is counted at once. Any other change (a
    // block inserted or removed in the middle, items made out of order as they are under an
    // asynchronous incubation, rows removed before their items were made) counts every block
    // again, once all the blocks have their items.
    property bool stale: false
    // How many blocks have their items: until all have, the list is neither counted nor
    // placed.
    property int added: 0
    function count_when_whole() {
        stale = true;
        if (added === repeater.count)
            count_again();
    }
    function count_again() {
        stale = false;
        const counted = [];
        const now_made = [];
        let sum = 0;
        let with_items = 0;
        for (let i = 0; i < repeater.count; ++i) {
            const entry = repeater.itemAt(i) as MarkdownBlockEntry;
            const room = entry ? entry.room : 0;
            counted.push(room);
            sum += room;
            if (entry && entry.counted) {
                ++with_items;
                keep(entry);
                if (entry.near)
                    now_made.push(entry);
            }
        }
        added = with_items;
        rooms = counted;
        total = sum;
        recount();
        made = now_made;
        move_made(-1);
        place();
    }

    function block_added(index, entry) {
        entry.counted = true;
        ++added;
        keep(entry);
        // Blocks the model adds at once all come before the count changes; blocks made
        // later, one by one, are shown here.
        show_later.start();
        if (stale || index !== rooms.length) {
            count_when_whole();
            return;
        }
        append_room(entry.room);
        entry.y = top_of(index);
        if (entry.near)
            made.push(entry);
    }
    function block_removed(index, entry) {
        entry.counted = false;
        --added;
        const at = made.indexOf(entry);
        if (at >= 0)
            made.splice(at, 1);
        show_later.start();
        if (!stale && index === rooms.length - 1) {
            // The last one is in no other's sum.
            total -= rooms.pop();
            sums.pop();
        } else {
            // Counted once the model's change is over (the count changes last).
            stale = true;
        }
    }
    function room_changed(entry) {
        const index = entry.index;
        if (stale || !entry.counted || index >= rooms.length)
            return;
        const delta = entry.room - rooms[index];
        if (delta === 0)
            return;
        rooms[index] = entry.room;
        keep(entry);
        grow(index, delta);
        move_made(index);
        if (!holding)
            show_total();
    }
    function near_changed(entry) {
        if (!entry.counted)
            return;
        const at = made.indexOf(entry);
        if (entry.near && at < 0) {
            made.push(entry);
            if (!stale)
                entry.y = top_of(entry.index);
        } else if (!entry.near && at >= 0) {
            made.splice(at, 1);
        }
    }

    // Blocks this far beyond the view are still made, so scrolling finds them ready.
    readonly property real margin: 1200
    // The blocks made from the last placing: [first, last], and how many there were.
    property int near_first: 0
    property int near_last: -1
    property int placed_count: 0

    // Blocks not made yet whose height is still a guess: measured a few milliseconds' worth
    // each frame, the newest first.
    property var waiting: []
    property int waiting_count: 0
    property var budget: ({
            "start": -1
        })
    readonly property int budget_ms: 8
    // How far the blocks measured in one frame may move the ones after them, all told: the
    // message list lets go of the rows it finds moved far from its view, as the rows after a
    // long answer would be, and makes them again.
    readonly property real shift_per_frame: 300

    // The width the blocks not made were measured at: at another, they are measured again.
    property real measured_width: 0
    onWidthChanged: {
        if (measured_width > 0 && width !== measured_width)
            measure_again();
        else if (kept_room(0) >= 0)
            count_held_room();
        if (width > 0)
            measured_width = width;
    }
    function measure_again() {
        for (let i = 0; i < repeater.count; ++i) {
            const entry = repeater.itemAt(i) as MarkdownBlockEntry;
            if (entry && !entry.near && entry.known) {
                entry.known = false;
                entry.made_once = false;
                wait_to_make(entry);
            }
        }
        count_held_room();
    }
    onStreamingChanged: {
        if (kept)
            kept.streaming = streaming;
    }
    Connections {
        target: list.blocks
        // Blocks inserted or removed move the ones after them: their kept rooms no longer
        // belong to them.
        function onRowsInserted(parent, first) {
            list.forget_from(first);
        }
        function onRowsRemoved(parent, first) {
            list.forget_from(first);
        }
        function onModelReset() {
            list.forget_from(0);
        }
    }
    onView_topChanged: place()
    onView_bottomChanged: place()

    // Whether a block coming in is made at once: near the view where it will stand, below the
    // blocks counted before it, while the frame's budget lasts. Thousands coming in
    // far from the view would otherwise each be made only to be let go.
    function near_when_added(index) {
        // Where a block coming out of order will stand is not known yet.
        if (stale || index !== rooms.length)
            return may_make();
        return total <= view_bottom + margin && total >= view_top - margin && may_make();
    }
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
        count_waiting();
    }
    function count_waiting() {
        waiting_count = waiting.length + shown_blocks.held;
    }

    // The blocks the model adds after the last one shown come in while the frame's budget
    // lasts, and a few at least, the rest at the next frames: thousands added at once would
    // otherwise all be made before the next frame, if only as entries that are not made.
    readonly property int blocks_at_once: 16
    function let_in_held() {
        const from = shown_blocks.count;
        do {
            shown_blocks.show_more(blocks_at_once);
        } while (shown_blocks.held > 0 && may_make())
        let room = held_room;
        for (let i = from; i < shown_blocks.count; ++i)
            room -= guessed_room(i);
        held_room = shown_blocks.held > 0 ? room : 0;
    }
    // The room the held blocks will take, each as its entry first guesses its own: the list
    // is about as high at once as it will be, and the list around it does not take it for a
    // short one as its blocks come in. Counted again whenever the model changes.
    property real held_room: 0
    function guessed_room(row) {
        const known = kept_room(row);
        if (known >= 0)
            return known;
        const kind = shown_blocks.source_value(row, "kind");
        const text = shown_blocks.source_value(row, "text");
        return guessed_height(kind, text === undefined ? "" : text) + spacing;
    }
    function count_held_room() {
        let room = 0;
        const end = shown_blocks.count + shown_blocks.held;
        for (let i = shown_blocks.count; i < end; ++i)
            room += guessed_room(i);
        held_room = room;
    }
    // Blocks let in before the repeater is complete would all be made as it completes.
    property bool complete: false
    Component.onCompleted: {
        complete = true;
        show_held();
    }
    function show_held() {
        // Letting blocks in tells of fewer held: those are in already.
        if (holding || !complete)
            return;
        holding = true;
        let_in_held();
        count_held_room();
        holding = false;
        show_total();
        count_waiting();
    }

    function measure_waiting() {
        holding = true;
        if (shown_blocks.held > 0)
            let_in_held();
        let moved = 0;
        while (waiting.length > 0 && moved < shift_per_frame && may_make()) {
            const item = waiting.pop();
            // A block removed meanwhile reads as undefined.
            if (item && item.made_once === false && !item.known) {
                // Made before the list had its width, the kept room could not be told.
                const room = kept_room(item.index);
                const guessed = item.kept_height;
                item.kept_height = room >= 0 ? room - spacing : measured_height(item.kind, item.text, item.language);
                item.known = true;
                moved += Math.abs(item.kept_height - guessed);
            }
        }
        holding = false;
        show_total();
        count_waiting();
        place();
    }

    // The height a block not made takes: its text laid out as the block's component lays it
    // out, plain.
    function measured_height(kind, text, language) {
        let measure = body_measure;
        let padding = 0;
        let inset = 0;
        if (kind === BlockKind.Heading) {
            measure = heading_measure;
        } else if (kind === BlockKind.Quote) {
            inset = 13;
        } else if (kind === BlockKind.Code) {
            measure = code_measure;
            inset = 24;
            padding = (language !== "" ? 8 + label_measure.height + 6 : 12) + 12;
        } else if (kind !== BlockKind.Text) {
            return 0;
        }
        measure.width = Math.max(0, width - inset);
        measure.text = text;
        const height = measure.implicitHeight;
        measure.text = "";
        return height + padding;
    }

    FrameAnimation {
        running: list.waiting_count > 0 || list.making_later
        onTriggered: {
            // A new frame, though none may be drawn: a frame that changes nothing draws none,
            // and the budget would then never start again.
            list.budget.start = -1;
            list.making_later = false;
            list.measure_waiting();
        }
    }

    // The first block whose bottom is at or below y, or the count.
    function first_below(y) {
        let low = 0, high = rooms.length;
        while (low < high) {
            const middle = (low + high) >> 1;
            if (top_of(middle) + Math.max(0, rooms[middle] - spacing) < y)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }
    // The first block from `from` whose top is below y, or the count.
    function first_after(from, y) {
        let low = from, high = rooms.length;
        while (low < high) {
            const middle = (low + high) >> 1;
            if (top_of(middle) <= y)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    // Blocks near the view but out of it are made while the frame's budget lasts, the rest in
    // the next frames: a new width would otherwise make them all in one frame.
    property bool making_later: false
    function in_view(index) {
        const top = top_of(index);
        return index < rooms.length && top <= view_bottom && top + rooms[index] >= view_top;
    }
    function set_near(from, to, first, last) {
        for (let i = Math.max(0, from); i <= to && i < repeater.count; ++i) {
            const item = repeater.itemAt(i);
            if (!item)
                continue;
            const near = i >= first && i <= last;
            if (near && !item.near && !in_view(i) && !may_make())
                making_later = true;
            else
                item.near = near;
        }
    }

    // Makes the blocks near the view and lets the others go; only the blocks whose state
    // changes are visited.
    function place() {
        const count = repeater.count;
        // Items still being made (under an asynchronous incubation) come later; each is made
        // or not as it comes, and the list is placed once they are all there.
        if (added < count)
            return;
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

    // The focus chain reaches the controls of blocks not made yet by these: a block needs
    // making only for its links.
    function keyboard_made(index) {
        const item = repeater.itemAt(index) as MarkdownBlockEntry;
        return item === null || item.near || item.styled.indexOf("<a ") < 0;
    }
    function keyboard_make(index) {
        const item = repeater.itemAt(index) as MarkdownBlockEntry;
        if (item)
            item.near = true;
    }

    // The room block `index` is kept to take, or -1. The last kept block of a streaming
    // answer may have grown since.
    function kept_room(index) {
        const known = kept;
        // A list just made may not have its width yet: it is made at the one it had.
        if (!known || known.blocks !== blocks || (width > 0 && known.width !== width) || index >= known.rooms.length)
            return -1;
        if (index === known.rooms.length - 1 && (known.streaming || streaming))
            return -1;
        const room = known.rooms[index];
        return room === undefined ? -1 : room;
    }
    // Keeps the room of a counted block whose height is known.
    function keep(entry) {
        const known = kept;
        if (!known || known.blocks !== blocks || !entry.known || !entry.counted || width <= 0)
            return;
        if (known.width !== width) {
            known.width = width;
            known.rooms = [];
        }
        known.rooms[entry.index] = entry.room;
    }
    function forget_from(index) {
        if (kept && kept.rooms.length > index)
            kept.rooms.length = index;
    }

    // A first guess, until the block is measured: a line of text for every 90 characters.
    function guessed_height(kind, text) {
        const lines = Math.ceil(Math.max(1, text.length) / 90);
        return kind === BlockKind.Code ? 24 + 17 * lines : 20 * lines;
    }

    // Lay out the texts of blocks not made; never shown, and no items of the list: as its
    // items, beside thousands of blocks, they took several times as long to lay a text out.
    readonly property Text body_measure: Text {
        visible: false
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.font
        font.pixelSize: 14
    }
    readonly property Text heading_measure: Text {
        visible: false
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.font
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
    readonly property Text code_measure: Text {
        visible: false
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.font_mono
        font.pointSize: Theme.points(12.5)
    }
    readonly property CodeLanguageLabel label_measure: CodeLanguageLabel {
        visible: false
        text: "x"
    }

    FirstRows {
        id: shown_blocks

        source: list.blocks
        onHeldChanged: list.show_held()
    }

    Repeater {
        id: repeater

        model: shown_blocks

        onItemAdded: (index, item) => list.block_added(index, item)
        onItemRemoved: (index, item) => list.block_removed(index, item)
        onCountChanged: {
            if (list.stale || list.rooms.length !== count)
                list.count_when_whole();
            if (!list.holding)
                list.show_total();
        }

        // Qt 6.4's qmllint does not see this file's ids inside a delegate.
        // qmllint disable unqualified
        delegate: MarkdownBlockEntry {
            required property var model
            required property int index

            objectName: "block_" + index
            width: list.width
            block: model
            streaming: list.streaming
            view_list: list
            // Decided once, as the block is made (in a handler: a binding would follow the
            // list's sums); placing sets it from then on. A block added while the answer
            // streams is made at once, while the frame's budget lasts.
            near: false
            onOpen_link: url => list.open_link(url)
            onRoomChanged: list.room_changed(this)
            onNearChanged: list.near_changed(this)
            onKnownChanged: list.keep(this)
            Component.onCompleted: {
                near = list.near_when_added(index);
                if (!made_once) {
                    const room = list.kept_room(index);
                    known = room >= 0;
                    kept_height = known ? room - spacing : list.guessed_height(kind, text);
                }
                if (!near && !known)
                    list.wait_to_make(this);
            }
        }
        // qmllint enable unqualified
    }
}
