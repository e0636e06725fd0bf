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
    // The list it is in, whose view_top and view_bottom tell the part of it the view shows.
    property Item view_list: null
    // Made at least once, so kept_height is its height.
    property bool made_once: false
    // Its height is known (made, measured or remembered), not guessed.
    property bool known: false

    signal open_link(string url)

    readonly property int kind: block ? block.kind : -1
    readonly property string text: block ? block.text : ""
    readonly property string styled: block ? block.styled : ""
    readonly property string language: block ? block.language : ""
    readonly property int level: block ? block.level : 0
    readonly property bool is_list: block ? block.is_list : false

    // What it takes of its list: its height and the space below it, none without a size.
    property real spacing: 10
    readonly property real room: width > 0 && height > 0 ? height + spacing : 0
    // Counted in its list's places.
    property bool counted: false

    height: implicitHeight
    // A block being made keeps the height it had until it is there: made under an
    // asynchronous incubation it comes some frames later, and taking no room meanwhile would
    // move everything after it, and the view with it, each time.
    implicitHeight: kind_component === null ? (kind === BlockKind.Pending ? pending_height : 0) : near && shown.item ? shown_height : kept_height
    // A part of the answer not converted yet shows nothing and takes the room its list gives it.
    property real pending_height: 0

    // The loaded block's height, 0 when none is made.
    readonly property real shown_height: shown.item ? (shown.item as Item).height : 0
    property real kept_height: 0
    readonly property Component kind_component: entry.kind === BlockKind.Text ? text_block : entry.kind === BlockKind.Code ? code_block : entry.kind === BlockKind.Heading ? heading_block : entry.kind === BlockKind.Quote ? quote_block : null

    onShown_heightChanged: {
        if (near && shown.item) {
            kept_height = shown_height;
            made_once = true;
            known = true;
        }
    }

    // One loader for every kind keeps a block that is not made light: an answer may hold
    // thousands of them.
    Item {
        id: kinds

        width: entry.width
        height: entry.height

        Loader {
            id: shown

            width: entry.width
            active: entry.near && entry.kind_component !== null
            sourceComponent: entry.kind_component
        }
    }

    // Qt 6.4's qmllint does not see this file's ids inside a component.
    // qmllint disable unqualified
    Component {
        id: text_block

        MarkdownTextBlock {
            width: entry.width
            text: entry.text
            styled: entry.styled
            list: entry.is_list
            streaming: entry.streaming
            view_top: entry.view_list ? entry.view_list.view_top - entry.y : -1e9
            view_bottom: entry.view_list ? entry.view_list.view_bottom - entry.y : 1e9
            onOpen_link: url => entry.open_link(url)
        }
    }
    Component {
        id: code_block

        MarkdownBlock {
            width: entry.width
            code: entry.text
            language: entry.language
            streaming: entry.streaming
            view_top: entry.view_list ? entry.view_list.view_top - entry.y : -1e9
            view_bottom: entry.view_list ? entry.view_list.view_bottom - entry.y : 1e9
        }
    }
    Component {
        id: heading_block

        MarkdownHeadingBlock {
            width: entry.width
            text: entry.text
            level: entry.level
        }
    }
    Component {
        id: quote_block

        MarkdownQuoteBlock {
            width: entry.width
            text: entry.text
            styled: entry.styled
            streaming: entry.streaming
            view_top: entry.view_list ? entry.view_list.view_top - entry.y : -1e9
            view_bottom: entry.view_list ? entry.view_list.view_bottom - entry.y : 1e9
            onOpen_link: url => entry.open_link(url)
        }
    }
    // qmllint enable unqualified
}
