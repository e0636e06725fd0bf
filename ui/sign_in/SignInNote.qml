import QtQuick
import Orilo

// The note line under the page's block: what went wrong, or what to do by hand.
Text {
    property real page_width: 0
    readonly property real column_width: Math.min(page_width - 48, 440) - 64

    x: 32
    width: column_width
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    color: Theme.danger
    font.pointSize: Theme.points(12.5)
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
