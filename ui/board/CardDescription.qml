import QtQuick
import Orilo

// A card's description, cut to the lines the board layout gave the card.
Text {
    property real card_height: 82
    property bool editing: false

    height: editing ? 0 : Math.max(card_height - 82, 15)
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    elide: Text.ElideRight
    verticalAlignment: Text.AlignTop
    color: Theme.text_secondary
    font.pointSize: Theme.points(11.5)
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
