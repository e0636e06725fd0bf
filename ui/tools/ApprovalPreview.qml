pragma ComponentBehavior: Bound
import QtQuick
import Orilo

// What a permission request would do, in a dark monospace box of at most 220 px. Long lines
// wrap and a longer detail scrolls: every line the user approves is there to be read.
Rectangle {
    id: preview

    property var lines: null

    readonly property real lines_height: scroller.contentHeight
    readonly property bool overflows: 20 + lines_height > 220
    readonly property real scroller_height: overflows ? 210 : lines_height
    readonly property alias scroller: scroller

    // The shown line at `index`, while it is laid out.
    function line_at(index) {
        return scroller.itemAtIndex(index);
    }

    implicitHeight: Math.min(20 + lines_height, 220)
    height: implicitHeight
    radius: 8
    color: Theme.ink

    // Only the lines in and near the view are laid out: a detail may hold thousands of lines,
    // or one of a hundred thousand characters. The cache reaches past the tallest box, so a
    // detail that fits is laid out whole and measured exactly.
    ListView {
        id: scroller

        objectName: "preview_scroller"
        x: 12
        y: 10
        width: preview.width - 24
        height: preview.scroller_height
        clip: true
        cacheBuffer: 240
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        model: preview.lines

        delegate: PreviewLineEntry {
            required property var model

            width: scroller.width
            kind: model.kind
            line: model.text
        }
    }

    // Shows that the detail goes on below.
    Rectangle {
        objectName: "preview_scroll_mark"
        visible: preview.overflows
        x: preview.width - 6
        y: scroller.y + scroller.visibleArea.yPosition * scroller.height
        width: 3
        height: Math.max(12, scroller.visibleArea.heightRatio * scroller.height)
        radius: 1.5
        color: Theme.stone
        opacity: 0.7
    }
}
