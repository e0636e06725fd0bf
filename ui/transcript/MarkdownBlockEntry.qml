import QtQuick
import Orilo

// One Markdown block of an answer: the component of the block's kind, as wide as the list.
Item {
    id: entry

    // The block's model object (kind, language, styled, text); null while it is torn down.
    property var block: null
    // The answer is still streaming in: its last block's text is shown once per frame.
    property bool streaming: false
    // Near the list's view: the block is made. Far from it, it is not, and keeps its height.
    property bool near: true
    // Made at least once, so kept_height is its height.
    property bool made_once: false

    signal open_link(string url)

    readonly property int kind: block ? block.kind : -1
    readonly property string text: block ? block.text : ""
    readonly property string styled: block ? block.styled : ""
    readonly property string language: block ? block.language : ""

    height: implicitHeight
    implicitHeight: near ? shown_height : kept_height

    // One loader at most is active; the others are 0 high.
    readonly property real shown_height: height_of(text_block) + height_of(code_block) + height_of(heading_block) + height_of(quote_block)
    property real kept_height: 0

    onShown_heightChanged: {
        if (near)
            kept_height = shown_height;
    }
    onNearChanged: {
        if (near)
            made_once = true;
    }
    Component.onCompleted: {
        if (near)
            made_once = true;
    }

    function height_of(loader) {
        return loader.item ? loader.item.height : 0;
    }

    Item {
        id: kinds

        width: entry.width
        height: entry.height

        Loader {
            id: text_block

            width: entry.width
            active: entry.near && entry.kind === BlockKind.Text
            // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
            // qmllint disable unqualified
            sourceComponent: MarkdownTextBlock {
                width: entry.width
                text: entry.text
                styled: entry.styled
                streaming: entry.streaming
                onOpen_link: url => entry.open_link(url)
            }
            // qmllint enable unqualified
        }
        Loader {
            id: code_block

            width: entry.width
            active: entry.near && entry.kind === BlockKind.Code
            // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
            // qmllint disable unqualified
            sourceComponent: MarkdownBlock {
                width: entry.width
                code: entry.text
                language: entry.language
                streaming: entry.streaming
            }
            // qmllint enable unqualified
        }
        Loader {
            id: heading_block

            width: entry.width
            active: entry.near && entry.kind === BlockKind.Heading
            // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
            // qmllint disable unqualified
            sourceComponent: MarkdownHeadingBlock {
                width: entry.width
                text: entry.text
            }
            // qmllint enable unqualified
        }
        Loader {
            id: quote_block

            width: entry.width
            active: entry.near && entry.kind === BlockKind.Quote
            // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
            // qmllint disable unqualified
            sourceComponent: MarkdownQuoteBlock {
                width: entry.width
                text: entry.text
                styled: entry.styled
                streaming: entry.streaming
                onOpen_link: url => entry.open_link(url)
            }
            // qmllint enable unqualified
        }
    }
}
