import QtQuick
import Orilo

// What the pane's parts reach of their pane: the conversation's fields, the shared sizes and
// open states, and its actions; ConversationPane is one. The parts name this type, not
// ConversationPane: Qt 6.4 refuses a property type that names the file making the part.
RowStates {
    // The selected conversation's id; a details save names it.
    property string conversation_id: ""
    property string title: ""
    property string description: ""
    property string folder: ""
    property int column: BoardColumn.Todo
    property int mode: Mode.Ask
    property bool running: false
    property bool signed_in: true
    property var items: null
    property var running_commands: null

    property bool follow_end: true
    property bool activity_follow_end: true
    property bool activity_open: false
    property bool details_open: false
    property bool running_panel_open: false

    readonly property var status_names: [qsTr("To do"), qsTr("In progress"), qsTr("In review"), qsTr("Done")]
    readonly property var mode_names: [qsTr("Ask"), qsTr("Edits"), qsTr("Auto")]

    readonly property int item_count: items ? items.count : 0
    readonly property int command_count: running_commands ? running_commands.count : 0

    // The sizes the areas share.
    readonly property real activity_target_width: activity_open ? Math.min(width * 0.45, 440) : 0
    property real activity_width: activity_target_width
    Behavior on activity_width  {
        NumberAnimation {
            duration: Theme.duration_slow
            easing.type: Easing.Bezier
            easing.bezierCurve: Theme.ease_out
        }
    }
    readonly property real list_width: width - activity_width
    // The rows are laid out beside the panel once it has settled, and the panel slides over
    // them: laid out again every frame, a long answer would hold each frame of the slide.
    // When it closes they take the wide layout at once, which the panel then uncovers.
    property real rows_activity_width: 0
    function settle_rows() {
        if (activity_target_width === 0 || activity_width === activity_target_width)
            rows_activity_width = activity_target_width;
    }
    onActivity_widthChanged: settle_rows()
    onActivity_target_widthChanged: settle_rows()
    readonly property real rows_width: width - rows_activity_width
    readonly property real message_row_width: rows_width - 2 * ReadingColumn.side(rows_width, ReadingColumn.message_margin)

    readonly property bool shows_working: running && (item_count === 0 || !last_row_streaming || last_row_is_user)
    readonly property bool shows_intro: item_count === 0 && !running
    property bool last_row_streaming: false
    property bool last_row_is_user: false
    // The scrollbar's thumb is held: the list does not move by itself meanwhile.
    property bool scrollbar_dragging: false

    signal send_message(string text)
    signal stop
    signal set_mode(int mode)
    signal save_details(string conversation_id, string title, string description)
    signal kill_job(string job_id)

    function stop_requested() {
        stop();
    }
    function choose_mode(index) {
        set_mode(index);
    }
    function toggle_activity() {
        activity_open = !activity_open;
    }
    function close_activity() {
        activity_open = false;
    }
    function scroll_by_key(key) {
        scroll_list(key);
    }
    // What needs the pane's own parts is done by the pane.
    // The composer's Return and the send button.
    function submit() {
    }
    function toggle_details() {
    }
    function scroll_list(key) {
    }
}
