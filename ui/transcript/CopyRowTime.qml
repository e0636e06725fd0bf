import QtQuick
import Orilo

// The answer's time at the start of its copy row.
Text {
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    font.family: Theme.font
    font.pointSize: Theme.points(10.5)
    color: Theme.text_muted
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: !visible
}
