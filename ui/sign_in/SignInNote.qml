import QtQuick
import Orilo

// The note line under the page's block: what went wrong, or what to do by hand. The
// client's own words may be in it, so what acts unseen there is marked.
MarkedText {
    property real page_width: 0
    readonly property real column_width: Math.min(page_width - 48, 440) - 64

    x: 32
    width: column_width
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    line_breaks: true
    color: Theme.danger
    font.pointSize: Theme.points(12.5)
}
