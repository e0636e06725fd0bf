import QtQuick
import Orilo

// The language of a code block, above its code.
Text {
    textFormat: Text.PlainText
    font.family: Theme.font_mono
    font.pointSize: Theme.points(10.5)
    font.letterSpacing: 1
    color: Theme.stone
    Accessible.ignored: true
}
