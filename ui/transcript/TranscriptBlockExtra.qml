import QtQuick
import Orilo

// The time under a user message, right-aligned.
Text {
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignRight
    font.family: Theme.font
    font.pointSize: Theme.points(10.5)
    color: Theme.text_muted
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: !visible
}
