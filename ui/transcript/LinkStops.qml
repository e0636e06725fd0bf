import QtQuick
import Orilo
import "link_ranges.js" as LinkRanges

// The links of a piece of styled text as controls of their own, each over its link: Tab stops
// on each, assistive technology sees each as a link labelled by its text, and Return, Space or
// the accessible press opens it the way a click on it does. It also draws the links'
// underlines, which the styled text leaves out.
Item {
    id: stops

    // The styled text as the piece shows it, laid out at this item's width.
    property string styled: ""
    property color underline_color: Theme.accent

    signal open_link(string url)

    readonly property var ranges: LinkRanges.ranges(styled)

    onRangesChanged: measure()
    onWidthChanged: measure()
    Component.onCompleted: measure()

    // Lays the text out as the piece does, to learn where each link stands and what it says,
    // then lets the layout go (it is in no window): a text without links never makes one.
    function measure() {
        if (ranges.length === 0) {
            set_rows(links, []);
            set_rows(underlines, []);
            return;
        }
        const text = layout.createObject(null, {
                "width": width,
                "text": styled
            }) as TextEdit;
        if (!text)
            return;
        const found = [];
        const lines = [];
        for (let i = 0; i < ranges.length; ++i) {
            const range = ranges[i];
            const first = text.positionToRectangle(range.start);
            const last = text.positionToRectangle(range.end);
            const one_line = last.y < first.y + first.height / 2;
            const url = text.linkAt(first.x + 1, first.y + first.height / 2);
            if (url === "")
                continue;
            found.push({
                    "url": url,
                    "label": text.getText(range.start, range.end),
                    "link_x": one_line ? first.x : 0,
                    "link_y": first.y,
                    "link_width": one_line ? Math.max(1, last.x - first.x) : width,
                    "link_height": last.y + last.height - first.y
                });
            underline_lines(text, range.start, range.end, lines);
        }
        text.destroy();
        // Set in place, so the link the keyboard is on stays while the text is laid out again.
        set_rows(links, found);
        set_rows(underlines, lines);
    }

    // The stretches of a link's underline, one for each line it takes, from the start of its
    // first character to the end of its last one on that line (a space that ends a line left
    // out), at the font's underline position below the line's baseline.
    function underline_lines(text: TextEdit, start: int, end: int, lines: var) {
        const below = Math.round(metrics.ascent + metrics.underlinePosition);
        const thickness = Math.max(1, Math.round(metrics.lineWidth));
        const push = (from, to) => {
            if (to > from.x)
                lines.push({
                        "line_x": from.x,
                        "line_y": from.y + below,
                        "line_width": to - from.x,
                        "line_height": thickness
                    });
        };
        let from = text.positionToRectangle(start);
        let to = from.x;
        for (let at = start + 1; at <= end; ++at) {
            const next = text.positionToRectangle(at);
            if (next.y < from.y + from.height / 2) {
                to = next.x;
                continue;
            }
            // A line ends after the character before this one.
            push(from, to + char_width(text, at - 1));
            from = next;
            to = from.x;
        }
        push(from, to);
    }

    // The width of one character at the end of a line: none for a blank, which the line's
    // underline leaves out.
    function char_width(text: TextEdit, at: int): real {
        const c = text.getText(at, at + 1);
        return c.trim() === "" ? 0 : metrics.advanceWidth(c);
    }

    function set_rows(model: ListModel, rows: var) {
        for (let i = 0; i < rows.length; ++i) {
            if (i < model.count)
                model.set(i, rows[i]);
            else
                model.append(rows[i]);
        }
        if (model.count > rows.length)
            model.remove(rows.length, model.count - rows.length);
    }

    FontMetrics {
        id: metrics

        font.family: Theme.font
        font.pixelSize: 14
    }

    // Each link's target, text and place.
    ListModel {
        id: links
    }

    // Each line of each link's underline.
    ListModel {
        id: underlines
    }

    Repeater {
        model: underlines

        // qmllint disable unqualified
        delegate: Rectangle {
            required property real line_x
            required property real line_y
            required property real line_width
            required property real line_height

            objectName: "link_underline"
            x: line_x
            y: line_y
            width: line_width
            height: line_height
            color: stops.underline_color
        }
        // qmllint enable unqualified
    }

    Component {
        id: layout

        TextEdit {
            visible: false
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            font.family: Theme.font
            font.pixelSize: 14
        }
    }

    Repeater {
        model: links

        // Qt 6.4's qmllint does not see this file's ids inside a delegate.
        // qmllint disable unqualified
        delegate: Item {
            required property string url
            required property string label
            required property real link_x
            required property real link_y
            required property real link_width
            required property real link_height

            objectName: "link_stop"
            x: link_x
            y: link_y
            width: link_width
            height: link_height
            Accessible.role: Accessible.Link
            Accessible.name: label
            AccessibleExtra.in_text: true
            Accessible.onPressAction: stops.open_link(url)
        }
        // qmllint enable unqualified
    }
}
