import QtQuick
import Orilo

// The selected conversation: header, message list with its scrollbar, composer with the
// running commands, the activity panel and the details popover. One pane lives as long as
// the window; selecting another conversation changes its inputs only.
PaneFrame {
    id: pane

    // Set by the page layers: false while another page or view is in front.
    property bool in_front: true

    // What set_composer_text put into the composer last; emptied by a send.
    property string prefill_text: ""

    readonly property bool has_commands: command_count > 0

    readonly property real content_width: Math.min(list_width - 2 * ReadingColumn.composer_margin, ReadingColumn.width)
    readonly property real content_x: ReadingColumn.side(list_width, ReadingColumn.composer_margin)
    readonly property real composer_box_height: composer.box_height
    // Room for the running-commands badge above the composer box.
    property real badge_room: has_commands ? 32 : 0
    Behavior on badge_room  {
        NumberAnimation {
            duration: Theme.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: Theme.ease_out
        }
    }
    readonly property real composer_block_height: composer.animated_box_height + 32 + badge_room
    readonly property real composer_block_top: height - composer_block_height
    readonly property real list_height: height - 62 - composer_block_height

    readonly property bool composer_empty: composer.text_empty

    readonly property alias header: header
    readonly property alias message_list: message_list
    readonly property alias scrollbar: scrollbar
    readonly property alias composer: composer
    readonly property alias badge: badge
    readonly property alias running_panel: running_panel
    readonly property alias activity_panel: activity_panel
    readonly property alias details_popover: details_popover
    scrollbar_dragging: scrollbar.dragging

    // The composer's Return and the send button: sends what the input holds.
    function submit() {
        if (running || composer_empty || !signed_in)
            return;
        const text = composer.text;
        composer.clear();
        prefill_text = "";
        send_text(text);
    }
    function send_text(text) {
        follow_end = true;
        message_list.scroll_to_end();
        send_message(text);
    }
    function toggle_details() {
        details_open = !details_open;
        if (details_open)
            details_popover.open_editor();
    }
    function scroll_list(key) {
        message_list.scroll_by_key(key);
    }
    // The focus goes back to the button that opened the panel, not onto its hidden Close.
    function close_activity() {
        const had_focus = WindowState.holds_focus(activity_panel, pane.Window.activeFocusItem);
        activity_open = false;
        if (had_focus)
            header.activity_button.forceActiveFocus(Qt.OtherFocusReason);
    }

    // The window's functions.
    function scroll_to_bottom() {
        if (follow_end)
            message_list.scroll_to_end();
    }
    function focus_composer() {
        composer.focus_input();
    }
    // What the user typed is never replaced; an empty input, or one still holding the last
    // starting text, takes the new one.
    function set_composer_text(text) {
        if (composer.text !== "" && composer.text !== prefill_text)
            return;
        composer.set_text(text);
        prefill_text = text;
    }

    // The popover's unsaved texts belong to the conversation, the page and the account it was
    // opened with: any change of them drops them, as Escape does.
    function close_popups() {
        details_open = false;
    }
    onSigned_inChanged: if (!signed_in)
        close_popups()
    onIn_frontChanged: if (!in_front)
        close_popups()
    onConversation_idChanged: close_popups()

    // Another conversation is shown: its rows start without remembered state, at the end.
    function conversation_changed() {
        row_states = {};
        opened_count = -1;
        follow_end = true;
        message_list.scroll_to_end();
        Qt.callLater(() => {
                opened_count = pane.item_count;
                follow_end = true;
                message_list.scroll_to_end();
            });
    }

    // The last row decides whether the working indicator shows.
    // Only the two roles it needs: the row's others may hold a long answer.
    function read_last_row() {
        const last = item_count - 1;
        last_row_streaming = last >= 0 && items.value(last, "streaming") === true;
        last_row_is_user = last >= 0 && items.value(last, "kind") === ItemKind.User;
    }
    onItem_countChanged: read_last_row()
    onItemsChanged: read_last_row()
    Connections {
        target: pane.items
        function onDataChanged(top_left, bottom_right) {
            if (bottom_right.row >= pane.item_count - 1)
                Qt.callLater(pane.read_last_row);
        }
        function onModelReset() {
            pane.read_last_row();
        }
    }

    ArrivalAnnouncer {
        conversation_pane: pane
    }

    // 1. Header.
    PaneHeader {
        id: header
        conversation_pane: pane
        width: pane.width
        height: 62
    }

    // 2. Message list, 3. its scrollbar.
    MessageList {
        id: message_list
        conversation_pane: pane
        y: 62
        width: pane.list_width
        height: Math.max(0, pane.list_height)
    }
    MessageScrollbar {
        id: scrollbar
        conversation_pane: pane
        list: message_list
        x: pane.list_width - 14
        y: 66
        width: 10
        height: Math.max(0, pane.list_height - 8)
    }

    // 4. Composer block: the badge and the composer box.
    Item {
        id: composer_block
        objectName: "composer_block"
        y: pane.composer_block_top
        width: pane.list_width
        height: pane.composer_block_height

        RunningCommandsBadge {
            id: badge
            conversation_pane: pane
            x: pane.content_x + 4
            y: 10
        }
        Composer {
            id: composer
            conversation_pane: pane
            x: pane.content_x
            y: pane.has_commands ? 44 : 12
            width: pane.content_width
        }
    }

    // 5. Running-commands panel.
    RunningCommandsPanel {
        id: running_panel
        conversation_pane: pane
        x: pane.content_x
        y: pane.composer_block_top + 4 - height
        width: Math.min(pane.content_width, 560)
    }

    // 6. Activity panel.
    ActivityPanel {
        id: activity_panel
        conversation_pane: pane
        x: pane.list_width
        y: 62
        width: Math.max(pane.activity_width, 1)
        height: pane.height - 62
    }

    // 7. Details popover.
    DetailsPopover {
        id: details_popover
        conversation_pane: pane
        x: 20
        y: 56
        width: Math.min(pane.width - 40, 520)
        height: 196
    }
}
