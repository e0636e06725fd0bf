import QtQuick
import Orilo

// One row of the message list: the component of the row's kind, in the reading column centred
// in the list. The list is virtualised, so what a row must remember goes to the pane's per-row
// map (a local one when the entry stands alone).
EntryState {
    id: entry

    property ItemRow row: null
    // Filled in by the list: the row's position, which keys its state.
    required index
    property real list_width: 0

    signal copy_text(string text)
    signal open_link(string url)

    readonly property int kind: row ? row.kind : -1
    readonly property Component kind_component: kind === ItemKind.User ? user_message : kind === ItemKind.Assistant ? assistant_message : kind === ItemKind.Thinking ? thinking_block : kind === ItemKind.Tool ? tool_call : kind === ItemKind.Approval ? permission_prompt : kind === ItemKind.Notice ? notice : null
    readonly property real side: ReadingColumn.side(list_width, ReadingColumn.message_margin)
    key: conversation_pane ? conversation_pane.row_key(index, row) : "#" + index

    // The part of the row the list's view shows, in the row's coordinates; all of it when the
    // entry stands alone. Set, not bound: the blocks made for a new view may move this row,
    // and the view is set again once the setting that made them is over. A row the list has
    // just made is not yet where the list puts it: its view is followed once the list moves
    // it there, or the list moves, never from the list's top, which would let its blocks go
    // only to make them again.
    readonly property Flickable list_view: ListView.view
    // The message list, if this is one of its rows: it tells when it moves with a row.
    readonly property var moving_list: ListView.view
    property real view_top: -1e9
    property real view_bottom: 1e9
    property bool following_view: false
    property bool view_moved: false

    function follow_view() {
        if (following_view) {
            view_moved = true;
            return;
        }
        following_view = true;
        let turns = 0;
        do {
            view_moved = false;
            const view = list_view;
            view_top = view ? view.contentY - y : -1e9;
            view_bottom = view ? view.contentY + view.height - y : 1e9;
        } while (view_moved && ++turns < 8)
        following_view = false;
    }
    onYChanged: follow_view()
    Connections {
        target: entry.list_view
        function onContentYChanged() {
            if (entry.moving_list && entry.moving_list.moving_with_row === true)
                follow_later.restart();
            else
                entry.follow_view();
        }
        function onHeightChanged() {
            entry.follow_view();
        }
    }

    // Not Qt.callLater: a call left for an entry destroyed meanwhile would still run.
    Timer {
        id: follow_later

        interval: 0
        onTriggered: entry.follow_view()
    }

    x: side
    width: list_width - 2 * side
    height: implicitHeight
    // A row made again is as high as it was until its component is there: the list makes
    // rows out of its view asynchronously, and a long answer takes many frames to make.
    implicitHeight: shown.item ? (shown.item as Item).height : state("height", 0)
    onImplicitHeightChanged: {
        if (shown.item)
            set_state("height", implicitHeight);
    }

    function raise_copy_text(text) {
        const pane = conversation_pane;
        entry.copy_text(text);
        if (pane)
            pane.copy_text(text);
    }

    function raise_open_link(url) {
        const pane = conversation_pane;
        entry.open_link(url);
        if (pane)
            pane.open_link(url);
    }

    // One loader for every kind, at the top of the row.
    Item {
        id: kinds

        width: entry.width
        height: entry.height

        Loader {
            id: shown

            width: entry.width
            active: entry.kind_component !== null
            sourceComponent: entry.kind_component
        }
    }

    // Qt 6.4's qmllint does not see this file's ids inside a component.
    // qmllint disable unqualified
    Component {
        id: user_message

        TranscriptBlock {
            row: entry.row
            width: entry.width
            message_entry: entry
            view_top: entry.view_top
            view_bottom: entry.view_bottom
        }
    }
    Component {
        id: assistant_message

        AssistantMessage {
            row: entry.row
            width: entry.width
            message_entry: entry
            view_top: entry.view_top
            view_bottom: entry.view_bottom
            onCopy_text: text => entry.raise_copy_text(text)
            onOpen_link: url => entry.raise_open_link(url)
        }
    }
    Component {
        id: thinking_block

        ThinkingBlock {
            row: entry.row
            width: entry.width
            message_entry: entry
        }
    }
    Component {
        id: tool_call

        ToolCallEntry {
            row: entry.row
            width: entry.width
            message_entry: entry
        }
    }
    Component {
        id: permission_prompt

        PermissionPrompt {
            row: entry.row
            width: entry.width
            message_entry: entry
        }
    }
    Component {
        id: notice

        NoticeEntry {
            row: entry.row
            width: entry.width
            message_entry: entry
        }
    }
    // qmllint enable unqualified
}
