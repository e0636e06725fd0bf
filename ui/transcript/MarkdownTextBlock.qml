import QtQuick
import Orilo

// A paragraph, list, table or other running text of an answer: styled text with links, read
// out as its plain text, in pieces so that a long text that streams in lays out only its end
// again.
Item {
    id: block

    property string text: ""
    property string styled: ""
    property bool list: false
    property bool streaming: false
    // The part of the block the view shows, in its coordinates.
    property real view_top: -1e9
    property real view_bottom: 1e9

    signal open_link(string url)

    height: implicitHeight
    implicitHeight: pieces.height

    StyledChunks {
        id: pieces

        width: block.width
        text: block.text
        styled: block.styled
        list: block.list
        streaming: block.streaming
        view_top: block.view_top
        view_bottom: block.view_bottom
        color: Theme.text
        onOpen_link: url => block.open_link(url)
    }
}
