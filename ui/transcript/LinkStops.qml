import QtQuick
import Orilo
import "link_ranges.js" as LinkRanges

// The links of a piece of styled text as controls of their own, each over its link: Tab stops
// on each, assistive technology sees each as a link labelled by its text, and Return, Space or
// the accessible press opens it the way a click on it does.
Item {
    id: stops

    // The styled text as the piece shows it, laid out at this item's width.
    property string styled: ""

    signal open_link(string url)

    readonly property var ranges: LinkRanges.ranges(styled)

    onRangesChanged: measure()
    onWidthChanged: measure()
    Component.onCompleted: measure()

    // Lays the text out as the piece does, to learn where each link stands and what it says,
    // then lets the layout go (it is in no window): a text without links never makes one.
    function measure() {
        if (ranges.length === 0) {
            if (links.count > 0)
                links.clear();
            return;
        }
        const text = layout.createObject(null, {
                "width": width,
                "text": styled
            }) as TextEdit;
        if (!text)
            return;
        const found = [];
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
        }
        text.destroy();
        // Set in place, so the link the keyboard is on stays while the text is laid out again.
        for (let i = 0; i < found.length; ++i) {
            if (i < links.count)
                links.set(i, found[i]);
            else
                links.append(found[i]);
        }
        if (links.count > found.length)
            links.remove(found.length, links.count - found.length);
    }

    // Each link's target, text and place.
    ListModel {
        id: links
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
            Accessible.onPressAction: stops.open_link(url)
        }
        // qmllint enable unqualified
    }
}
