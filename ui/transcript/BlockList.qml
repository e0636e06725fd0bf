import QtQuick
import Orilo

// The Markdown blocks of an answer, 10 px apart. The blocks model is kept in sync by position,
// so an entry and its block stay while the answer streams in.
Column {
    id: list

    property var blocks: null
    property bool streaming: false

    signal open_link(string url)

    spacing: 10

    Repeater {
        model: list.blocks

        // Qt 6.4's qmllint does not see this file's ids inside a delegate.
        // qmllint disable unqualified
        delegate: MarkdownBlockEntry {
            required property var model
            required property int index

            objectName: "block_" + index
            width: list.width
            block: model
            streaming: list.streaming
            onOpen_link: url => list.open_link(url)
        }
        // qmllint enable unqualified
    }
}
