import QtQuick
import Orilo
import "link_ranges.js" as LinkRanges

// The Markdown blocks of an answer, 10 px apart. Only the blocks near the list's view have
// items: an answer of thousands of blocks would otherwise keep thousands of items to make,
// lay out and sweep. The list keeps the room each block takes (its height and the space below
// it) in a tree of sums. A block without an item takes the height its text measures at the
// list's width: guessed at first, then measured a few milliseconds' worth each frame, the
// newest first. A block that grows moves only the items after it, and the last one none.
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

    signal open_link(string url)

    readonly property real spacing: 10
    // Every block of the answer, with an item or not: the focus chain counts them all.
    readonly property int row_count: shown_blocks.source_count

    // The room of each block, and whether it is known (made or measured) or guessed.
    property var rooms: []
    property var known: []
    // The rooms in a tree of sums: [0] is unused, [i] holds the rooms of the blocks from
    // i - (i & -i) to i - 1.
    property var sums: [0]
    property real total: 0
    // The height the list shows: `total` once a change of the blocks is over, so a change of
    // many blocks moves the list around it once.
    property real shown_total: 0

    height: implicitHeight
    implicitHeight: shown_total > 0 ? shown_total - spacing : 0

    function show_total() {
        shown_total = total;
    }

    // The top of block `index`: the rooms of the blocks before it.
    function top_of(index) {
        const tree = sums;
        let sum = 0;
        for (let i = index; i > 0; i -= i & -i)
            sum += tree[i];
        return sum;
    }
    function set_room(index, room) {
        const delta = room - rooms[index];
        if (delta === 0)
            return 0;
        rooms[index] = room;
        const tree = sums;
        for (let i = index + 1; i < tree.length; i += i & -i)
            tree[i] += delta;
        total += delta;
        return delta;
    }
    function append_room(room, is_known) {
        const i = rooms.length + 1;
        rooms.push(room);
        known.push(is_known);
        sums.push(room + top_of(i - 1) - top_of(i - (i & -i)));
        total += room;
    }
    // The tree again from the rooms, in one pass.
    function recount() {
        const counted = rooms;
        const tree = [0];
        let sum = 0;
        for (let i = 0; i < counted.length; ++i) {
            tree.push(counted[i]);
            sum += counted[i];
        }
        for (let i = 1; i < tree.length; ++i) {
            const up = i + (i & -i);
            if (up < tree.length)
                tree[up] += tree[i];
        }
        sums = tree;
        total = sum;
    }

    // The blocks from `from` on, as the model has them, each with the room it is kept to take
    // or a guess, read from the model in one call for all of them.
    function add_from(from) {
        const count = shown_blocks.source_count;
        const kinds = shown_blocks.source_numbers(from, count - 1, "kind");
        const lengths = shown_blocks.source_lengths(from, count - 1, "text");
        const lines = shown_blocks.source_line_counts(from, count - 1, "text");
        const left = waiting;
        // A few are added to the tree one by one; many, with the tree counted again.
        const few = count - from < 64;
        for (let i = from; i < count; ++i) {
            const room = kept_room(i);
            const first = room >= 0 ? room : guessed_room(kinds[i - from], lengths[i - from], lines[i - from]);
            if (few) {
                append_room(first, room >= 0);
            } else {
                rooms.push(first);
                known.push(room >= 0);
            }
            if (room < 0)
                left.push(i);
        }
        if (!few)
            recount();
    }
    // Every block again from the model.
    function count_again() {
        rooms = [];
        known = [];
        sums = [0];
        total = 0;
        waiting = [];
        add_from(0);
        take_made_rooms();
        settle();
    }
    // The made blocks' own rooms, and their places.
    function take_made_rooms() {
        for (let k = 0; k < repeater.count; ++k) {
            const entry = repeater.itemAt(k) as MarkdownBlockEntry;
            if (entry && entry.counted)
                take_room(entry);
        }
        move_made(-1);
    }
    // The list's height and its items, once a change is over.
    function settle() {
        show_total();
        place();
        count_waiting();
    }

    Connections {
        target: shown_blocks
        function onSource_inserted(first, last) {
            list.forget_from(first);
            if (first === list.rooms.length) {
                list.add_from(first);
                list.settle();
            } else {
                list.count_again();
            }
        }
        function onSource_removed(first, last) {
            list.forget_from(first);
            if (last === list.rooms.length - 1) {
                // A tree cut at its end still holds the sums of the blocks before.
                for (let i = first; i <= last; ++i)
                    list.total -= list.rooms[i];
                list.rooms.length = first;
                list.known.length = first;
                list.sums.length = first + 1;
                list.settle();
            } else {
                list.count_again();
            }
        }
        function onSource_changed(first, last) {
            // A made block tells its own height; one not made is measured again.
            const shown_first = shown_blocks.first;
            const shown_last = shown_first + shown_blocks.count - 1;
            for (let i = first; i <= last && i < list.rooms.length; ++i) {
                if (i < shown_first || i > shown_last) {
                    list.forget(i);
                    list.known[i] = false;
                    list.waiting.push(i);
                }
            }
            list.count_waiting();
        }
        function onSource_reset() {
            list.count_again();
        }
    }

    // The model's first reset may come before the list is complete; kept rooms given later
    // serve at once.
    property bool complete: false
    Component.onCompleted: {
        complete = true;
        count_again();
    }
    onKeptChanged: {
        if (complete)
            count_again();
    }

    // Moves the made blocks after `index` to their places.
    function move_made(index) {
        for (let k = 0; k < repeater.count; ++k) {
            const entry = repeater.itemAt(k) as MarkdownBlockEntry;
            if (entry && entry.index > index)
                entry.y = top_of(entry.index);
        }
    }
    // A made block's room, as it stands now.
    function take_room(entry) {
        const index = entry.index;
        if (index >= rooms.length)
            return 0;
        if (entry.known)
            known[index] = true;
        const delta = set_room(index, entry.room);
        keep(index);
        return delta;
    }
    function block_added(entry) {
        const index = entry.index;
        if (index >= rooms.length)
            return;
        entry.y = top_of(index);
        // Until its component is there, it takes the room the list gave it.
        if (!entry.known)
            entry.kept_height = Math.max(0, rooms[index] - spacing);
        entry.counted = true;
        room_changed(entry);
    }
    function room_changed(entry) {
        if (!entry.counted)
            return;
        if (take_room(entry) === 0)
            return;
        move_made(entry.index);
        if (!measuring)
            show_total();
    }

    // Blocks this far beyond the view have items too, so scrolling finds them ready; more than
    // this many blocks beyond the view get theirs over the next frames.
    readonly property real margin: 1200
    readonly property int blocks_at_once: 8
    readonly property int view_at_once: 64
    // The block the keyboard asked to be made, until the view reaches it.
    property int keyboard_row: -1
    property bool making_later: false

    // Gives the blocks near the view their items, and takes them from the others: those in
    // the view first, then those near it, a few at a time while the frame's budget lasts, the
    // rest at the next frames.
    property bool placing: false
    property bool place_again: false
    function place() {
        // Items made or let go here may move the view, which places the list again.
        if (placing) {
            place_again = true;
            return;
        }
        placing = true;
        let turns = 0;
        do {
            place_again = false;
            place_once();
        } while (place_again && ++turns < 4)
        placing = false;
        count_waiting();
    }
    function place_once() {
        const count = rooms.length;
        if (count === 0 || width <= 0) {
            making_later = false;
            shown_blocks.show(0, -1);
            return;
        }
        const first = first_below(view_top - margin);
        const last = first_after(first, view_bottom + margin) - 1;
        const view_first = first_below(view_top);
        const view_last = first_after(view_first, view_bottom) - 1;
        let wanted = keyboard_row;
        if (wanted >= first && wanted <= last)
            keyboard_row = wanted = -1;
        if (wanted >= count)
            wanted = -1;
        // The items kept: those still near the view, or the one the keyboard asked for alone.
        const made_first = shown_blocks.first;
        const made_last = made_first + shown_blocks.count - 1;
        const kept_any = shown_blocks.count > 0 && made_last >= first && made_first <= last;
        let from = Math.max(first, Math.min(view_first, last));
        let to = from - 1;
        if (kept_any) {
            from = Math.max(made_first, first);
            to = Math.min(made_last, last);
        }
        if (wanted >= 0) {
            if (kept_any && wanted >= from - blocks_at_once && wanted <= to + blocks_at_once) {
                from = Math.min(from, wanted);
                to = Math.max(to, wanted);
            } else {
                from = to = wanted;
            }
        }
        shown_blocks.show(from, to);
        // Then more: the blocks in the view first (as many as a view can show at once, then
        // while the budget lasts), then a few near it. A list standing alone is all in view:
        // its blocks come in while the budget lasts.
        const real_view = view_bottom - view_top < 1e6;
        let more = blocks_at_once;
        let in_view = 0;
        while (from > first || to < last) {
            const view_left = to < view_last || from > view_first;
            if (!may_make() && !(view_left && in_view < view_at_once && real_view))
                break;
            let next_from = from;
            let next_to = to;
            if (view_left) {
                if (to < view_last)
                    next_to = Math.min(view_last, to + 4);
                if (from > view_first)
                    next_from = Math.max(view_first, from - 4);
            } else {
                if (more <= 0)
                    break;
                if (to < last)
                    next_to = Math.min(last, to + 2);
                if (from > first)
                    next_from = Math.max(first, from - 2);
                more -= next_to - to + from - next_from;
            }
            if (view_left)
                in_view += next_to - to + from - next_from;
            from = next_from;
            to = next_to;
            shown_blocks.show(from, to);
        }
        making_later = from > first || to < last;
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

    onView_topChanged: place()
    onView_bottomChanged: place()

    // Blocks without items whose height is still a guess, measured a few milliseconds' worth
    // each frame, the newest first. Blocks made or measured meanwhile are passed over.
    property var waiting: []
    property int waiting_count: 0
    function count_waiting() {
        waiting_count = waiting.length + (making_later ? 1 : 0);
    }
    property var budget: ({
            "start": -1,
            "ms": 8
        })
    readonly property int budget_ms: 8
    // After a frame in which the window drew nothing, the next may take longer: no frame waits
    // for it, and an input waits no longer than this.
    readonly property int still_budget_ms: 24
    // Whether the window drew a frame since the last one that went on with the work.
    property bool drawn: true
    // How far the blocks measured in one frame may move the ones after them, all told: the
    // message list lets go of the rows it finds moved far from its view, as the rows after a
    // long answer would be, and makes them again.
    readonly property real shift_per_frame: 300
    property bool measuring: false

    // Whether more may be done before the next frame: the budget starts with the first thing
    // done after a frame.
    function may_make() {
        const now = Date.now();
        if (budget.start < 0)
            budget.start = now;
        return now - budget.start < budget.ms;
    }
    Connections {
        target: list.Window.window
        function onAfterAnimating() {
            list.budget.start = -1;
        }
    }
    Connections {
        target: list.Window.window
        enabled: list.waiting_count > 0
        function onFrameSwapped() {
            list.drawn = true;
        }
    }

    function measure_waiting() {
        if (width <= 0)
            return;
        measuring = true;
        const shown_first = shown_blocks.first;
        const shown_last = shown_first + shown_blocks.count - 1;
        let moved = 0;
        let lowest = rooms.length;
        while (waiting.length > 0 && moved < shift_per_frame && may_make()) {
            const index = waiting.pop();
            if (index >= rooms.length || known[index] || (index >= shown_first && index <= shown_last))
                continue;
            const kept_one = kept_room(index);
            const room = kept_one >= 0 ? kept_one : measured_room(index);
            known[index] = true;
            moved += Math.abs(set_room(index, room));
            keep(index);
            lowest = Math.min(lowest, index);
        }
        measuring = false;
        if (lowest < rooms.length)
            move_made(lowest);
        settle();
    }
    function measured_room(index) {
        const kind = shown_blocks.source_value(index, "kind");
        if (!block_shape(kind, ""))
            return 0;
        const text = shown_blocks.source_value(index, "text");
        const language = shown_blocks.source_value(index, "language");
        const height = measured_height(kind, text === undefined ? "" : text, language === undefined ? "" : language);
        return height > 0 ? height + spacing : 0;
    }

    FrameAnimation {
        running: list.waiting_count > 0
        onRunningChanged: {
            if (running)
                list.drawn = true;
        }
        onTriggered: {
            // A new frame, though none may be drawn: a frame that changes nothing draws none,
            // and the budget would then never start again.
            list.budget.start = -1;
            const still = !list.drawn && !list.making_later;
            list.drawn = false;
            if (list.making_later)
                list.place();
            list.budget.ms = still ? list.still_budget_ms : list.budget_ms;
            list.measure_waiting();
            list.budget.ms = list.budget_ms;
        }
    }

    // The width the blocks without items were measured at: at another, they are measured
    // again, or take the rooms kept at that width.
    property real measured_width: 0
    onWidthChanged: {
        if (width <= 0)
            return;
        if (measured_width > 0 && width !== measured_width)
            measure_again();
        measured_width = width;
        place();
    }
    function measure_again() {
        const shown_first = shown_blocks.first;
        const shown_last = shown_first + shown_blocks.count - 1;
        waiting = [];
        for (let i = 0; i < rooms.length; ++i) {
            if (i >= shown_first && i <= shown_last)
                continue;
            const room = kept_room(i);
            known[i] = room >= 0;
            if (room >= 0)
                rooms[i] = room;
            else
                waiting.push(i);
        }
        recount();
        move_made(-1);
        show_total();
        count_waiting();
    }
    onStreamingChanged: {
        if (kept)
            kept.streaming = streaming;
    }

    // The focus chain reaches the controls of blocks without items by these: a block needs
    // an item only for its links.
    function keyboard_made(index) {
        if (index >= shown_blocks.first && index < shown_blocks.first + shown_blocks.count)
            return true;
        const styled = shown_blocks.source_value(index, "styled");
        return styled === undefined || !LinkRanges.has_links(styled);
    }
    function keyboard_make(index) {
        keyboard_row = index;
        place();
    }

    // The room block `index` is kept to take, or -1. The last kept block of a streaming
    // answer may have grown since.
    function kept_room(index) {
        const known_rooms = kept;
        // A list just made may not have its width yet: it is made at the one it had.
        if (!known_rooms || known_rooms.blocks !== blocks || (width > 0 && known_rooms.width !== width) || index >= known_rooms.rooms.length)
            return -1;
        if (index === known_rooms.rooms.length - 1 && (known_rooms.streaming || streaming))
            return -1;
        const room = known_rooms.rooms[index];
        return room === undefined ? -1 : room;
    }
    // Keeps the room of a block whose height is known.
    function keep(index) {
        const known_rooms = kept;
        if (!known_rooms || known_rooms.blocks !== blocks || !known[index] || width <= 0)
            return;
        if (known_rooms.width !== width) {
            known_rooms.width = width;
            known_rooms.rooms = [];
        }
        known_rooms.rooms[index] = rooms[index];
    }
    function forget(index) {
        if (kept && index < kept.rooms.length)
            kept.rooms[index] = undefined;
    }
    // Blocks inserted or removed move the ones after them: their kept rooms no longer belong
    // to them.
    function forget_from(index) {
        if (kept && kept.rooms.length > index)
            kept.rooms.length = index;
    }

    // A first guess, until the block is measured, from its text's length and lines: its
    // characters as wide as on average, each line but the last ending short. A guess far off
    // moves the blocks after it when measured, and the blocks measured in a frame may move
    // them only so far: the closer the guesses, the sooner a long answer is measured.
    function guessed_room(kind, length, lines) {
        const shape = block_shape(kind, "");
        if (!shape)
            return 0;
        // A list not laid out yet guesses at a common width.
        const at = Math.max(1, (width > 0 ? width : 600) - shape.inset);
        const per_line = Math.max(1, Math.floor(at / Math.max(1, shape.measure.char_width)));
        const wrapped = Math.max(1, Math.ceil((length - (lines - 1)) / per_line));
        return (wrapped + lines - 1) * shape.measure.line_height + shape.padding + spacing;
    }
    // How a block of that kind lays its text out: the font measuring it, how much narrower than
    // the list and how much higher it is; null for a kind without a size.
    function block_shape(kind, language) {
        if (kind === BlockKind.Text)
            return {
                "measure": body_measure,
                "inset": 0,
                "padding": 0
            };
        if (kind === BlockKind.Heading)
            return {
                "measure": heading_measure,
                "inset": 0,
                "padding": 0
            };
        if (kind === BlockKind.Quote)
            return {
                "measure": body_measure,
                "inset": 13,
                "padding": 0
            };
        if (kind === BlockKind.Code)
            return {
                "measure": code_measure,
                "inset": 24,
                "padding": (language !== "" ? 8 + label_height() + 6 : 12) + 12
            };
        return null;
    }

    // The height a block without an item takes: its text laid out as the block's component
    // lays it out, plain.
    function measured_height(kind, text, language) {
        const shape = block_shape(kind, language);
        return shape ? shape.measure.height(text, Math.max(0, width - shape.inset)) + shape.padding : 0;
    }

    // Lay out the texts of blocks without items, as the blocks' components do.
    PlainTextMeasure {
        id: body_measure

        font.family: Theme.font
        font.pixelSize: 14
    }
    PlainTextMeasure {
        id: heading_measure

        font.family: Theme.font
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
    PlainTextMeasure {
        id: code_measure

        font.family: Theme.font_mono
        font.pointSize: Theme.points(12.5)
    }
    // A code block's language label, made only once a code block with a language is measured.
    property CodeLanguageLabel label_measure: null
    function label_height() {
        if (!label_measure)
            label_measure = label_component.createObject(list) as CodeLanguageLabel;
        return label_measure.height;
    }
    Component {
        id: label_component

        CodeLanguageLabel {
            visible: false
            text: "x"
        }
    }

    RowWindow {
        id: shown_blocks

        source: list.blocks
    }

    Repeater {
        id: repeater

        model: shown_blocks

        onItemAdded: (index, item) => list.block_added(item)

        // Qt 6.4's qmllint does not see this file's ids inside a delegate.
        // qmllint disable unqualified
        delegate: MarkdownBlockEntry {
            required property var model
            required property int row
            // The block's place among all the answer's blocks.
            readonly property int index: row

            objectName: "block_" + row
            width: list.width
            block: model
            streaming: list.streaming
            view_list: list
            onOpen_link: url => list.open_link(url)
            onRoomChanged: list.room_changed(this)
            onKnownChanged: list.room_changed(this)
        }
        // qmllint enable unqualified
    }
}
