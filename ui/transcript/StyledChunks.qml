import QtQuick
import Orilo
import "styled_chunks.js" as StyledChunks
import "link_ranges.js" as LinkRanges

// Running text of an answer as a column of pieces cut where a line starts (StyledChunk). The
// text is laid out a part at a time to find where its lines start, a few milliseconds' worth
// each frame; while a long rest waits, the text's end is shown after it. While it streams in,
// only its end is laid out again. Only the pieces near the view are made; the others keep the
// height their lines took when the text was cut.
Item {
    id: pieces_item

    objectName: "text_pieces"
    property string text: ""
    property string styled: ""
    property bool streaming: false
    property color color: Theme.text
    // A list: its pieces are read as lists.
    property bool list: false
    // The part of the text the view shows, in this item's coordinates.
    property real view_top: -1e9
    property real view_bottom: 1e9

    signal open_link(string url)

    height: implicitHeight
    implicitHeight: column.height

    property var piece_state: ({})
    // While a long rest waits to be cut: the text's end shown after the room the rest takes.
    property var end_row: null
    property real rest_height: 0
    // Set while part of the text waits to be cut at the next frames.
    property bool cutting_later: false
    // The gates' texts as read at their last change: the frames that go on cutting hand the
    // same strings on.
    property var texts: ({
            "styled": "",
            "plain": "",
            "read": false
        })

    // The two gates hand their texts on one after the other: a long text is cut at the next
    // frame, once both have, never with a styled text the plain one does not match (its end
    // would be laid out from the one to the other's end), and not in the same turn of the
    // event loop as the change. A short one is cut at once, as its blocks are made.
    function texts_changed() {
        texts.read = false;
        if (Math.max(rich.value.length, plain.value.length) > StyledChunks.end_chars)
            cutting_later = true;
        else
            update();
    }

    function update() {
        // A text of no width shows nothing: it is cut once it has one again.
        if (width <= 0) {
            cutting_later = false;
            return;
        }
        if (!texts.read) {
            texts.styled = rich.value;
            texts.plain = plain.value;
            texts.read = true;
        }
        // The time cutting takes counts against the frame's budget for making pieces. A
        // budget left from an earlier frame only puts the making off to the next one.
        budget.start_now();
        cutting_later = !StyledChunks.update(pieces, piece_state, texts.styled, texts.plain, width, text_lines, may_go_on, !streaming);
        const shown = piece_state.shown_end;
        rest_height = shown ? shown.rest : 0;
        // Set again only when the end is laid out anew: a new row would make its piece again.
        const end = shown ? shown.row : null;
        if (end !== end_row)
            end_row = end;
        place();
    }

    // The time each frame gives to cutting and making pieces.
    FrameBudget {
        id: budget

        window: pieces_item.Window.window
        working: pieces_item.cutting_later || pieces_item.making_later
        onFrame: {
            const making = pieces_item.making_later;
            pieces_item.making_later = false;
            if (pieces_item.cutting_later) {
                if (!making)
                    budget.take_still_time();
                pieces_item.update();
                budget.shows_work();
            } else {
                pieces_item.place();
            }
        }
    }
    function may_go_on(): bool {
        return budget.may_go_on();
    }

    // How the text is laid out and measured when it is cut.
    readonly property var text_lines: ({
            "lines": lines_of,
            "places": (body, offset, open, counts) => TextLines.places(body, offset, open, counts)
        })

    // The lines of a piece laid out at this width.
    function lines_of(styled) {
        if (!cutter)
            cutter = cutter_component.createObject(pieces_item) as TextEdit;
        // Set here: a binding may not have followed a new width yet.
        cutter.width = width;
        cutter.text = styled;
        const lines = TextLines.lines(cutter.textDocument);
        // Neither by setting its text, which would first read the text laid out back as
        // markup, nor by its own clear().
        TextLines.let_go(cutter.textDocument);
        return lines;
    }

    FrameGate {
        id: plain

        source: pieces_item.text
        live: pieces_item.streaming
        onValueChanged: pieces_item.texts_changed()
    }
    FrameGate {
        id: rich

        source: pieces_item.styled
        live: pieces_item.streaming
        onValueChanged: pieces_item.texts_changed()
    }

    onWidthChanged: update()
    Component.onCompleted: update()

    // Pieces this far beyond the view are made too, so scrolling finds them ready.
    readonly property real margin: 600

    onView_topChanged: place()
    onView_bottomChanged: place()

    // Makes the pieces near the view and lets the others go; those near it but out of it
    // are made while the frame's budget lasts, the rest at the next frames. The last piece
    // comes first: it is the one a new answer is opened at.
    property bool making_later: false
    // Until its list tells where its view is, the whole text is near it, and made a few
    // pieces a frame.
    readonly property bool view_known: view_bottom - view_top < 1e8
    // The pieces found near the view at the last placing: [near_first, near_last].
    property int near_first: 0
    property int near_last: -1
    // The first piece whose bottom is at or below y (or whose top is below it, with `tops`),
    // or the count; the column has put the pieces in their places.
    function first_from(y, tops) {
        let low = 0, high = repeater.count;
        while (low < high) {
            const middle = (low + high) >> 1;
            const item = repeater.itemAt(middle);
            if (item && (tops ? item.y : item.y + item.height) < y)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }
    // Only the pieces near the view now or at the last placing are visited: the view moves
    // each frame while an answer streams in.
    function place() {
        // A text of one piece, as most are, has its piece made: it is the last.
        const count = repeater.count;
        if (count < 2)
            return;
        // The column puts its pieces in their places only before the next frame.
        column.forceLayout();
        const top = view_top - margin;
        const bottom = view_bottom + margin;
        const first = first_from(top, false);
        const last = first_from(bottom + 1e-6, true) - 1;
        const visit = (from, to) => {
            for (let i = Math.min(to, count - 1); i >= Math.max(0, from); --i) {
                const item = repeater.itemAt(i) as StyledChunk;
                if (!item)
                    continue;
                const near = i >= first && i <= last;
                const seen = view_known && item.y + item.height >= view_top && item.y <= view_bottom;
                if (near && !item.near && !seen && !may_go_on())
                    making_later = true;
                else
                    item.near = near;
            }
        };
        visit(first, last);
        if (near_last >= near_first)
            visit(near_first, near_last);
        near_first = first;
        near_last = last;
    }

    ListModel {
        id: pieces
    }

    Column {
        id: column

        width: pieces_item.width

        // The focus chain reaches the links of pieces not made by these: a piece needs
        // making only for its links.
        function keyboard_made(index) {
            const item = repeater.itemAt(index) as StyledChunk;
            return item === null || item.made || !LinkRanges.has_links(item.styled);
        }
        function keyboard_make(index) {
            const item = repeater.itemAt(index) as StyledChunk;
            if (item)
                item.wanted = true;
        }

        Repeater {
            id: repeater

            model: pieces

            // Qt 6.4's qmllint does not see this file's ids inside a delegate.
            // qmllint disable unqualified
            delegate: StyledChunk {
                width: column.width
                color: pieces_item.color
                list: pieces_item.list
                last: index === repeater.count - 1 && pieces_item.end_row === null
                onOpen_link: url => pieces_item.open_link(url)
            }
            // qmllint enable unqualified
        }
        // Outside the pieces' model: the pieces cut meanwhile go in before them, and a row
        // that moves is given its texts again, which lays a long end out again. Made only
        // while an end is shown: most texts are never cut.
        Loader {
            width: column.width
            active: pieces_item.end_row !== null
            // A loader keeps the height its item had once it lets it go.
            visible: active
            sourceComponent: end_component
        }
    }
    // Qt 6.4's qmllint does not see this file's ids inside a component.
    // qmllint disable unqualified
    Component {
        id: end_component

        // Placed by bindings, not by a column of its own: they stand where they are as soon
        // as the rest's room changes.
        Item {
            height: rest.height + end.height

            Item {
                id: rest

                objectName: "text_rest"
                width: column.width
                height: pieces_item.rest_height
            }
            StyledChunk {
                id: end

                objectName: "text_end"
                y: rest.height
                width: column.width
                model: pieces_item.end_row !== null ? pieces_item.end_row : pieces_item.no_row
                index: -1
                last: true
                color: pieces_item.color
                list: pieces_item.list
                onOpen_link: url => pieces_item.open_link(url)
            }
        }
    }
    // qmllint enable unqualified
    // What the end is given while its loader lets it go.
    readonly property var no_row: ({
            "styled": "",
            "plain": "",
            "height": 0,
            "ready": false
        })

    // Lays a piece out to find where its lines start; never shown, and made only for a text
    // long enough to be cut: most of an answer's blocks are not.
    property TextEdit cutter: null
    Component {
        id: cutter_component

        TextEdit {
            visible: false
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            font.family: Theme.font
            font.pixelSize: 14
        }
    }
}
