import QtQuick
import Orilo

// The folder error under the path row. The text often holds a typed path, so it may break
// anywhere rather than run past the card.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    color: Theme.danger
    font.family: Theme.font
    font.pointSize: Theme.points(12.5)
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
