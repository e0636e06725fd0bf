import QtQuick
import Orilo

// The small caption over a section of a screen ("PROJECTS", "SETTINGS").
Text {
    textFormat: Text.PlainText
    color: Theme.text_secondary
    font.family: Theme.font_mono
    font.pointSize: Theme.points(10.5)
    font.weight: Font.Medium
    font.letterSpacing: 1.2
}
