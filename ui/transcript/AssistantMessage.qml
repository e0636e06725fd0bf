import QtQuick
import Orilo

// An answer of the agent: the avatar, and beside it the answer's Markdown blocks followed by
// the copy row once the answer is finished, or by the streaming mark while it streams in.
CopiedAnswer {
    id: message

    property EntryState message_entry: null

    // "Copied" shows until this time (ms since the epoch); kept in the row's state, so it
    // outlives this element when the list drops and rebuilds it.
    property double copied_until: message_entry ? message_entry.state("copied_until", 0) : 0

    // The part of the answer the list's view shows, in this element's coordinates.
    property real view_top: -1e9
    property real view_bottom: 1e9

    signal copy_text(string text)
    signal open_link(string url)

    readonly property bool streaming: row ? row.streaming : false
    // Read once the answer has ended: while it streams, the whole text would be copied into
    // a new string with every piece, though only the copy row needs it.
    readonly property string answer: !streaming && row ? row.text : ""
    readonly property bool has_copy_row: !streaming && answer !== ""
    readonly property real content_height: block_list.height + (copy_row.active ? 4 + 24 : 0) + (streaming_mark.active ? 4 + 14 : 0)

    height: implicitHeight
    implicitHeight: Math.max(27, content_height)

    function copy() {
        const text = message.answer;
        if (!copied) {
            copied_until = Date.now() + 1500;
            if (message_entry)
                message_entry.set_state("copied_until", copied_until);
        }
        copied = true;
        message.copy_text(text);
    }

    function follow_copied() {
        const left = copied_until - Date.now();
        copied = left > 0;
        if (copied) {
            copied_timer.interval = Math.min(1500, left);
            copied_timer.restart();
        } else {
            copied_timer.stop();
        }
    }

    onCopy_requested: copy()
    onCopied_untilChanged: follow_copied()
    Component.onCompleted: follow_copied()
    // The rooms the answer's blocks are known to take, kept in the row's state: the list lets
    // go of rows far from its view and makes them again. Only for these blocks: a row of
    // another conversation, or another row at this one's place, has blocks of its own.
    function kept_rooms(blocks) {
        let kept = message_entry && blocks ? message_entry.state("block_rooms", null) : null;
        if (!kept || kept.blocks !== blocks) {
            kept = {
                "blocks": blocks,
                "width": 0,
                "streaming": streaming,
                "rooms": []
            };
            if (message_entry && blocks)
                message_entry.set_state("block_rooms", kept);
        }
        return kept;
    }

    Timer {
        id: copied_timer

        onTriggered: message.copied = false
    }

    Rectangle {
        id: avatar

        y: 1
        width: 26
        height: 26
        radius: 13
        color: Theme.accent_soft

        Logo {
            x: (26 - size) / 2
            y: (26 - size) / 2
            size: 17
            color: Theme.brand
        }
    }

    // The copy row or the mark follows the blocks 4 px down, even when there is no block yet.
    Item {
        id: content

        x: 38
        width: message.width - 38
        height: message.content_height

        BlockList {
            id: block_list

            objectName: "block_list"
            width: content.width
            blocks: message.row ? message.row.blocks : null
            kept: message.kept_rooms(block_list.blocks)
            streaming: message.streaming
            view_top: message.view_top
            view_bottom: message.view_bottom
            onOpen_link: url => message.open_link(url)
        }
        Loader {
            id: copy_row

            objectName: "copy_row"
            y: block_list.height + 4
            width: content.width
            active: message.has_copy_row
            // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
            // qmllint disable unqualified
            sourceComponent: CopyRow {
                width: content.width
                assistant_message: message
            }
            // qmllint enable unqualified
        }
        Loader {
            id: streaming_mark

            objectName: "streaming_mark"
            y: block_list.height + 4
            width: content.width
            active: message.streaming
            // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
            // qmllint disable unqualified
            sourceComponent: StreamingMark {
                width: content.width
            }
            // qmllint enable unqualified
        }
    }
}
