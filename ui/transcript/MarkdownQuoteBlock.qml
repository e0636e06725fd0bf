import QtQuick
import Orilo

// A block quote of an answer: a bar on the left, then styled text in the caption colour over
// its invisible plain twin, in pieces like running text.
Item {
    id: block

    property string text: ""
    property string styled: ""
    property bool streaming: false
    // The part of the block the view shows, in its coordinates.
    property real view_top: -1e9
    property real view_bottom: 1e9

    signal open_link(string url)

    height: implicitHeight
    implicitHeight: pieces.height

    Rectangle {
        id: bar

        objectName: "bar"
        width: 3
        height: block.height
        radius: 1.5
        color: Theme.peach
    }

    StyledChunks {
        id: pieces

        x: 13
        width: block.width - 13
        text: block.text
        styled: block.styled
        streaming: block.streaming
        view_top: block.view_top
        view_bottom: block.view_bottom
        color: Theme.text_secondary
        onOpen_link: url => block.open_link(url)
    }
}
