import QtQuick
import Orilo

// The small upper-case caption over an activity entry's body, or a tool's name (set as `raw`,
// for its marks).
MarkedText {
    color: Theme.text_muted
    font.pointSize: Theme.points(10.5)
    font.weight: Font.DemiBold
    font.letterSpacing: 0.6
    wrapMode: Text.NoWrap
    elide: Text.ElideNone
    clip: true
}
