import QtQuick
import Orilo

// A long read-only text of the activity panel, shown as pieces that look as the one text would:
// cut at line feeds, or where a wrapped line starts. Only the pieces near the list's view are
// made; the others take the height their text measures, a few milliseconds' worth each frame.
// A long text is cut a few milliseconds' worth each frame too, the rest waiting as one piece
// that is never made. A text that grows at its end cuts and lays out only its end again. It is
// one text to the user: one selection across its pieces, select-all and copy of the whole, one
// accessible text.
Item {
    id: pieced

    property string content: ""
    property color color: Theme.text
    property bool font_italic: false
    property real font_pixels: 11.5
    // The part of the text the list's view shows, in this item's coordinates.
    property real view_top: -1e9
    property real view_bottom: 1e9

    // A piece holds about this many characters at most.
    readonly property int piece_chars: 2000
    // Pieces this far beyond the view are still made, so scrolling finds them ready.
    readonly property real margin: 400

    readonly property alias pieces: pieces
    readonly property alias column: column

    height: implicitHeight
    implicitHeight: column.height
    Accessible.role: Accessible.StaticText
    Accessible.name: content

    // The selection, in positions of the whole text: from its anchor to its focus; none while
    // the anchor is -1.
    property int selection_anchor: -1
    property int selection_focus: -1
    readonly property int selection_start: selection_anchor < 0 ? 0 : Math.min(selection_anchor, selection_focus)
    readonly property int selection_end: selection_anchor < 0 ? 0 : Math.max(selection_anchor, selection_focus)
    readonly property string selected_text: content.substring(selection_start, selection_end)

    // The last cut: its text, where its pieces start and end, and whether a line was cut where
    // it wraps, which depends on the width.
    property var cut: ({
            "text": "",
            "starts": [],
            "ends": [],
            "in_line": false
        })

    // Cut once made: nothing is laid out before.
    property bool made: false
    // The last piece is the rest of the text, still to be cut.
    property bool cutting: false

    onContentChanged: update()
    onWidthChanged: {
        if (cut.in_line)
            cut.starts = [];
        update();
        remeasure();
    }
    Component.onCompleted: {
        made = true;
        update();
    }

    // Pieces from `from` to the end of `text`: [start, end) each; a piece cut at a line feed
    // leaves it out. At least one piece is cut, more while the frame's budget lasts; false when
    // the last piece is the rest of the text, not cut.
    function cut_from(text, from, starts, ends) {
        let start = from;
        let cut_now = 0;
        while (text.length - start > piece_chars) {
            if (cut_now > 0 && !may_work()) {
                starts.push(start);
                ends.push(text.length);
                return false;
            }
            ++cut_now;
            const line_feed = text.lastIndexOf("\n", start + piece_chars);
            let end = line_feed;
            let next = line_feed + 1;
            if (line_feed < start) {
                const at = TextLines.last_line_start(text.substring(start, start + piece_chars), measure.font, width);
                end = next = start + (at > 0 ? at : piece_chars);
                cut.in_line = true;
            }
            starts.push(start);
            ends.push(end);
            start = next;
        }
        starts.push(start);
        ends.push(text.length);
        return true;
    }

    function update() {
        if (!made || width <= 0)
            return;
        const text = content;
        const old = cut.starts;
        // The pieces before the last stay while the text only grows after them.
        const keep = old.length > 1 && text.startsWith(cut.text.substring(0, old[old.length - 1])) ? old.length - 1 : 0;
        if (keep === 0)
            cut.in_line = false;
        const starts = old.slice(0, keep);
        const ends = cut.ends.slice(0, keep);
        const whole = cut_from(text, keep > 0 ? old[keep] : 0, starts, ends);
        const added = [];
        for (let i = keep; i < starts.length; ++i) {
            const piece = text.substring(starts[i], ends[i]);
            const rest = !whole && i === starts.length - 1;
            if (i >= pieces.count) {
                added.push({
                        "text": piece,
                        "start": starts[i],
                        "rest": rest
                    });
            } else if (pieces.get(i).text !== piece || pieces.get(i).start !== starts[i] || pieces.get(i).rest !== rest) {
                // Never the rest's text in a piece made, not even between two changes.
                pieces.setProperty(i, "start", starts[i]);
                if (rest)
                    pieces.setProperty(i, "rest", rest);
                pieces.setProperty(i, "text", piece);
                pieces.setProperty(i, "rest", rest);
                wait_to_measure(repeater.itemAt(i));
            }
        }
        if (pieces.count > starts.length)
            pieces.remove(starts.length, pieces.count - starts.length);
        if (added.length > 0)
            pieces.append(added);
        // Its height at once: a list that holds it places the entries after it from it.
        column.forceLayout();
        cut.text = text;
        cut.starts = starts;
        cut.ends = ends;
        cutting = !whole;
        Qt.callLater(place);
    }

    // Pieces whose height is still a guess, measured while the frame's budget lasts.
    property var waiting: []
    property int waiting_count: 0

    function wait_to_measure(item) {
        if (item && !item.near && !item.rest) {
            waiting.push(item);
            waiting_count = waiting.length;
        }
    }
    function remeasure() {
        calibration = {
            "guessed": 0,
            "measured": 0
        };
        waiting = [];
        for (let i = repeater.count - 1; i >= 0; --i)
            wait_to_measure(repeater.itemAt(i));
        waiting_count = waiting.length;
    }
    function measure_waiting() {
        while (waiting.length > 0 && may_work()) {
            // The newest first: the view follows the end.
            const item = waiting.pop();
            if (item && !item.near && !item.rest)
                item.kept_height = measured_height(item.text);
        }
        waiting_count = waiting.length;
    }
    function measured_height(text) {
        measure.width = width;
        measure.text = text;
        const height = measure.implicitHeight;
        measure.text = "";
        calibration.guessed += line_guess(text);
        calibration.measured += height;
        return height;
    }
    // A guess, until measured: lines of so many characters, scaled by how the pieces measured
    // so far compared with their guesses. A guess far off would move the list as they come.
    property var calibration: ({
            "guessed": 0,
            "measured": 0
        })
    function guessed_height(text) {
        if (calibration.guessed === 0 && text.length <= piece_chars)
            return measured_height(text);
        return line_guess(text) * calibration.measured / calibration.guessed;
    }
    function line_guess(text) {
        const per_line = Math.max(1, Math.floor(width / Math.max(1, metrics.averageCharacterWidth)));
        let lines = 0;
        for (let at = 0; at <= text.length; ) {
            let line_feed = text.indexOf("\n", at);
            if (line_feed < 0)
                line_feed = text.length;
            lines += Math.max(1, Math.ceil((line_feed - at) / per_line));
            at = line_feed + 1;
        }
        return lines * metrics.height;
    }

    // The time each frame gives to making and measuring pieces.
    FrameBudget {
        id: budget

        window: pieced.Window.window
        working: pieced.waiting_count > 0 || pieced.making_later || pieced.cutting
        onFrame: {
            if (pieced.cutting)
                pieced.update();
            pieced.making_later = false;
            pieced.place();
            pieced.measure_waiting();
        }
    }
    function may_work(): bool {
        return budget.may_go_on();
    }
    // Pieces near the view but out of it wait for a later frame once the budget is spent.
    property bool making_later: false

    // Makes the pieces near the view and lets the others go. Called later, once the view and
    // this item's place in it have both settled: read halfway, they could span the whole text.
    function place() {
        column.forceLayout();
        const top = view_top - margin;
        const bottom = view_bottom + margin;
        for (let i = 0; i < repeater.count; ++i) {
            const item = repeater.itemAt(i);
            if (!item)
                continue;
            const near = item.y + item.height >= top && item.y <= bottom;
            const seen = item.y + item.height >= view_top && item.y <= view_bottom;
            if (near && !item.near && !seen && !may_work())
                making_later = true;
            else
                item.near = near;
        }
    }
    onView_topChanged: Qt.callLater(place)
    onView_bottomChanged: Qt.callLater(place)

    Column {
        id: column

        width: pieced.width
        onHeightChanged: Qt.callLater(pieced.place)

        Repeater {
            id: repeater

            model: pieces

            // Qt 6.4's qmllint does not see this file's ids inside a delegate.
            // qmllint disable unqualified
            delegate: Item {
                id: piece

                required property string text
                required property int start
                required property int index
                required property bool rest
                property bool near: false
                property real kept_height: 0

                objectName: "piece_" + index
                width: column.width
                readonly property real made_height: body.item ? (body.item as Item).height : 0
                height: near && body.item ? made_height : kept_height

                // Kept while made, so a piece let go keeps its height.
                onMade_heightChanged: if (near && body.item)
                    kept_height = made_height
                Component.onCompleted: {
                    kept_height = pieced.guessed_height(text);
                    pieced.wait_to_measure(piece);
                }
                // The rest of a text being cut becomes a piece: its guess was the rest's.
                onRestChanged: if (!near)
                    kept_height = pieced.guessed_height(text)

                Loader {
                    id: body

                    active: piece.near && !piece.rest
                    width: piece.width
                    sourceComponent: SelectableText {
                        objectName: "body"
                        width: piece.width
                        content: piece.text
                        color: pieced.color
                        font_italic: pieced.font_italic
                        font_pixels: pieced.font_pixels
                        // The whole text's selection, as far as it falls in this piece.
                        readonly property int from: Math.max(0, Math.min(pieced.selection_start - piece.start, length))
                        readonly property int to: Math.max(0, Math.min(pieced.selection_end - piece.start, length))
                        selectByMouse: false
                        activeFocusOnPress: false
                        persistentSelection: true
                        Accessible.ignored: true
                        // Once both ends have followed a change.
                        onFromChanged: Qt.callLater(mark)
                        onToChanged: Qt.callLater(mark)
                        Component.onCompleted: mark()
                        function mark() {
                            if (from < to)
                                select(from, to);
                            else if (selectionStart !== selectionEnd)
                                deselect();
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }

    // The place in the whole text under a point of the column: a piece not made counts by
    // its share of the height.
    function position_at(x: real, y: real): int {
        const count = repeater.count;
        for (let i = 0; i < count; ++i) {
            const item = repeater.itemAt(i);
            if (!item || (y >= item.y + item.height && i < count - 1))
                continue;
            const body = item.children[0].item as TextEdit;
            if (body)
                return item.start + body.positionAt(x, y - item.y);
            const share = item.height > 0 ? Math.max(0, Math.min(1, (y - item.y) / item.height)) : 0;
            return item.start + Math.round(share * item.text.length);
        }
        return content.length;
    }
    function select_all() {
        selection_anchor = 0;
        selection_focus = content.length;
    }
    function copy() {
        if (selected_text === "")
            return;
        clipboard_helper.text = selected_text;
        clipboard_helper.selectAll();
        clipboard_helper.copy();
        clipboard_helper.text = "";
    }

    // A drag selects across the pieces and does not move the list.
    MouseArea {
        id: selection_area

        objectName: "selection_area"
        anchors.fill: column
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.IBeamCursor
        preventStealing: true

        onPressed: mouse => {
            forceActiveFocus();
            const at = pieced.position_at(mouse.x, mouse.y);
            if (!(mouse.modifiers & Qt.ShiftModifier) || pieced.selection_anchor < 0)
                pieced.selection_anchor = at;
            pieced.selection_focus = at;
        }
        onPositionChanged: mouse => {
            if (pressed)
                pieced.selection_focus = pieced.position_at(mouse.x, Math.max(0, mouse.y));
        }
        onDoubleClicked: mouse => {
            const at = pieced.position_at(mouse.x, mouse.y);
            for (let i = 0; i < repeater.count; ++i) {
                const item = repeater.itemAt(i);
                const body = item ? item.children[0].item as TextEdit : null;
                if (!body || at < item.start || at > item.start + body.length)
                    continue;
                body.cursorPosition = at - item.start;
                body.selectWord();
                pieced.selection_anchor = item.start + body.selectionStart;
                pieced.selection_focus = item.start + body.selectionEnd;
                return;
            }
        }
        onActiveFocusChanged: {
            if (!activeFocus)
                pieced.selection_anchor = -1;
        }
        Keys.onPressed: event => {
            if (event.matches(StandardKey.Copy)) {
                pieced.copy();
                event.accepted = true;
            } else if (event.matches(StandardKey.SelectAll)) {
                pieced.select_all();
                event.accepted = true;
            }
        }
    }

    ListModel {
        id: pieces
    }

    // Puts a text on the clipboard the way a text input does.
    TextEdit {
        id: clipboard_helper

        visible: false
        textFormat: TextEdit.PlainText
    }

    // Measures pieces not made; never shown.
    Item {
        width: 0
        height: 0
        visible: false

        Text {
            id: measure

            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: Theme.points(pieced.font_pixels)
            font.family: Theme.font
            font.italic: pieced.font_italic
        }
        FontMetrics {
            id: metrics

            font: measure.font
        }
    }
}
