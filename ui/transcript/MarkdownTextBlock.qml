import QtQuick
import Orilo

// A paragraph, list, table or other running text of an answer: styled text with links, read
// out as its plain text, in pieces so that a long text that streams in lays out only its end
// again.
Item {
    id: block

    property string text: ""
    property string styled: ""
    property bool streaming: false

    signal open_link(string url)

    height: implicitHeight
    implicitHeight: pieces.height

    StyledChunks {
        id: pieces

        width: block.width
        text: block.text
        styled: block.styled
        streaming: block.streaming
        color: Theme.text
        onOpen_link: url => block.open_link(url)
    }
}
