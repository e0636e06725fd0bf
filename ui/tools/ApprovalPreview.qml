import QtQuick
import Orilo

// What a permission request would do, in a dark monospace box of at most 220 px. Long lines
// wrap and a longer detail scrolls, so nothing the user approves is out of reach; the core's
// "... (N more lines)" line stays pinned at the foot of the box.
Rectangle {
    id: preview

    property var lines: null

    property int revision: 0
    readonly property string marker: marker_of(lines, revision)
    readonly property bool has_marker: marker !== ""
    readonly property real marker_height: has_marker ? marker_line.height : 0
    readonly property real lines_height: scroller.contentHeight
    readonly property bool overflows: 20 + lines_height + marker_height > 220
    readonly property real scroller_height: overflows ? 210 - marker_height : lines_height
    readonly property alias scroller: scroller

    // The shown line at `index`, while it is laid out.
    function line_at(index) {
        return scroller.itemAtIndex(index);
    }

    function marker_of(model, _revision) {
        if (!model || model.count === 0)
            return "";
        const last = model.get(model.count - 1);
        return last.kind === 0 && String(last.text).startsWith("... (") ? String(last.text) : "";
    }

    implicitHeight: Math.min(20 + lines_height + marker_height, 220)
    height: implicitHeight
    radius: 8
    color: Theme.ink

    Connections {
        target: preview.lines
        ignoreUnknownSignals: true
        function onDataChanged() {
            preview.revision += 1;
        }
        function onCountChanged() {
            preview.revision += 1;
        }
        function onModelReset() {
            preview.revision += 1;
        }
    }

    // Only the lines in and near the view are laid out: a detail may hold 60 lines of a
    // thousand characters each. The cache reaches past the tallest box, so a detail that fits
    // is laid out whole and measured exactly.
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

        // Qt 6.4's qmllint does not see this file's ids inside a delegate.
        // qmllint disable unqualified
        delegate: PreviewLineEntry {
            required property int index
            required property var model
            readonly property bool pinned: preview.has_marker && index === preview.lines.count - 1

            width: scroller.width
            kind: model.kind
            line: model.text
            visible: !pinned
            height: pinned ? 0 : Math.max(18, implicitHeight)
        }
        // qmllint enable unqualified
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

    PreviewLineEntry {
        id: marker_line

        objectName: "preview_marker"
        visible: preview.has_marker
        x: 12
        y: scroller.y + scroller.height
        width: preview.width - 24
        line: preview.marker
    }
}
