import QtQuick
import Orilo
import "link_ranges.js" as LinkRanges

// The Markdown blocks of an answer, 10 px apart. Only the blocks near the list's view have
// items: an answer of thousands of blocks would otherwise keep thousands of items to make,
// lay out and sweep. The placer keeps every block's room and chooses the blocks with items.
Item {
    id: list

    property var blocks: null
    property bool streaming: false
    // The part of the list the view shows, in this column's coordinates.
    property real view_top: -1e9
    property real view_bottom: 1e9
    // The rooms its blocks are known to take, kept outside the list for a later making of it:
    // {blocks, width, streaming, rooms}, for those blocks at that width only.
    property var kept: null

    signal open_link(string url)

    readonly property real spacing: 10
    // Every block of the answer, with an item or not: the focus chain counts them all.
    readonly property int row_count: shown_blocks.source_count
    readonly property int waiting_count: placer.waiting_count
    readonly property alias placer: placer

    height: implicitHeight
    implicitHeight: placer.height

    // The focus chain reaches the controls of blocks without items by these: a block needs
    // an item only for its links. Untyped: the chain calls them with variants.
    function keyboard_made(index) {
        if (index >= shown_blocks.first && index < shown_blocks.first + shown_blocks.count)
            return true;
        const styled = shown_blocks.source_value(index, "styled");
        return styled === undefined || !LinkRanges.has_links(styled);
    }
    function keyboard_make(index) {
        placer.make_for_keyboard(index);
    }

    BlockPlacer {
        id: placer

        rows: shown_blocks
        budget: budget
        width: list.width
        spacing: list.spacing
        streaming: list.streaming
        kept: list.kept
        view_top: list.view_top
        view_bottom: list.view_bottom
        body_measure: body_measure
        heading_measure: heading_measure
        code_measure: code_measure
        quote_inset: 13
        code_inset: 24
        code_padding: 12 + 12
        labelled_code_padding: 8 + label_measure.line_height + 6 + 12
    }
    FrameBudget {
        id: budget

        window: list.Window.window
    }

    // Lay out the texts of blocks without items, as the blocks' components do.
    PlainTextMeasure {
        id: body_measure

        font.family: Theme.font
        font.pixelSize: 14
    }
    PlainTextMeasure {
        id: heading_measure

        font.family: Theme.font
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
    PlainTextMeasure {
        id: code_measure

        font.family: Theme.font_mono
        font.pointSize: Theme.points(12.5)
    }
    // A code block's language label, as CodeLanguageLabel sets it.
    PlainTextMeasure {
        id: label_measure

        font.family: Theme.font_mono
        font.pointSize: Theme.points(10.5)
        font.letterSpacing: 1
    }

    RowWindow {
        id: shown_blocks

        source: list.blocks
    }

    Repeater {
        id: repeater

        model: shown_blocks

        // Qt 6.4's qmllint does not see this file's ids inside a delegate.
        // qmllint disable unqualified
        delegate: MarkdownBlockEntry {
            id: entry

            required property var model
            required property int row
            // The block's place among all the answer's blocks.
            readonly property int index: row

            objectName: "block_" + row
            width: list.width
            y: placer.revision >= 0 ? placer.top(row) : 0
            pending_height: kind === BlockKind.Pending && placer.revision >= 0 ? Math.max(0, placer.room(row) - list.spacing) : 0
            block: model
            streaming: list.streaming
            view_list: list
            onOpen_link: url => list.open_link(url)
            onRoomChanged: tell_room()
            onKnownChanged: tell_room()
            Component.onCompleted: {
                // Until its component is there, it takes the room the list gave it.
                if (!known)
                    kept_height = Math.max(0, placer.room(row) - list.spacing);
                counted = true;
                tell_room();
            }
            function tell_room() {
                if (counted && kind !== BlockKind.Pending)
                    placer.set_made_room(row, room, known);
            }
            Connections {
                target: placer
                function onRecounted() {
                    entry.tell_room();
                }
            }
        }
        // qmllint enable unqualified
    }
}
