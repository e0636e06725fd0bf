import QtQuick
import Orilo

// What an empty board shows: the faint logo and how to get a first card.
Item {
    id: empty

    property real board_width: 0

    y: 60
    width: board_width
    height: 40 + 10 + message.height

    Logo {
        x: Math.max(empty.board_width - 40, 0) / 2
        size: 40
        color: Theme.border_strong
    }
    Text {
        id: message
        objectName: "empty_message"
        y: 50
        x: 20
        width: Math.max(empty.board_width - 40, 0)
        text: qsTr("No conversations here yet. Add a card with + in To do, or start one from the sidebar.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.text_secondary
        font.pixelSize: 13
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
