import QtQuick
import Orilo

// The number of conversations at the end of a header row; nothing for none.
Text {
    property int count: 0

    text: count > 0 ? String(count) : ""
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignVCenter
    color: Theme.text_muted
    font.family: Theme.font_mono
    font.pixelSize: 11
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
