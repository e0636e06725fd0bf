import QtQuick
import Orilo

// What the board's parts reach of their board: its inputs, sizes, drag and editor state, and
// its callbacks; KanbanBoard is one. The parts name this type, not KanbanBoard: Qt 6.4 refuses
// a property type that names the file making the part.
Item {
    property var lanes: null
    property var cards: null
    property var project_filter: null
    property var column_counts: null
    property bool all_projects: true
    property string project_filter_id: ""
    property string project_filter_title: ""
    property real content_height: 0
    readonly property var column_names: [qsTr("To do"), qsTr("In progress"), qsTr("In review"), qsTr("Done")]

    readonly property real board_width: width
    readonly property real board_height: height
    readonly property real column_width: (width - 2 * BoardGeometry.board_side - 3 * BoardGeometry.column_gap) / 4
    property int drop_column: -1
    property string drag_project: ""
    // What the open editor holds ({key, title, description}), kept outside the cards: a card
    // exists only while the board is shown, and a view switch must give the typing back. One
    // editor is open at a time; opening one drops what another held.
    property var draft: null
    readonly property bool signed_in: MainWindow.account_state === AccountState.SignedIn
    // Set by the page layers: false once another view is in front, even while this one fades.
    property bool in_front: true
    // The project menu and the cards' delete questions live only while this holds.
    readonly property bool popups_allowed: in_front && signed_in
    // The scrolled part of the content.
    property real view_top: 0
    property real view_bottom: 0
    // Cards are made only between these; the band moves in steps, so scrolling asks every
    // card's place again only now and then.
    readonly property real load_step: 300
    readonly property real load_top: Math.floor((view_top - load_step) / load_step) * load_step
    readonly property real load_bottom: Math.ceil((view_bottom + load_step) / load_step) * load_step

    signal archive_card(string id)
    signal refresh_board
    signal delete_card(string id)
    signal edit_card(string id)
    signal set_kanban_project(string id)
    signal move_card(string id, int column)
    signal start_new_card(string project_id)
    signal open_card(string id)
    signal save_card(string key, string title, string description)

    function column_left(column) {
        return BoardGeometry.board_side + column * (column_width + BoardGeometry.column_gap);
    }
    // The column under a card whose left edge is at x: the boundaries lie in the middle of
    // the gaps; left of the first column is To do, right of the last is Done.
    function drop_column_at(x) {
        const centre = x + column_width / 2;
        const column = Math.floor((centre - BoardGeometry.board_side + BoardGeometry.column_gap / 2) / (column_width + BoardGeometry.column_gap));
        if (!isFinite(column))
            return 0;
        return Math.max(0, Math.min(3, column));
    }
    // The top of the lane that holds a point of the content at height y; the board knows its
    // lanes.
    function lane_top_at(y) {
        return 0;
    }
    // Where a lane (by its row of `lanes`) or a card (by its place among the cards made) stands
    // in the keyboard's reading order; the board knows its rows.
    function lane_place(index) {
        return -1;
    }
    function card_place(shown_row) {
        return -1;
    }
    // Told by the lanes as they come, go or move.
    function lanes_moved() {
    }
    // The To do plus of the column headers; the board scrolls to the form it opens.
    function new_card_from_header() {
        begin_new_card(project_filter_id);
    }
    function begin_new_card(project_id) {
        draft = null;
        start_new_card(project_id);
    }
    function begin_edit(id) {
        draft = null;
        edit_card(id);
    }
    function keep_draft(key, title, description) {
        draft = {
            "key": key,
            "title": title,
            "description": description
        };
    }
    function draft_for(key) {
        return draft !== null && draft.key === key ? draft : null;
    }
    function choose_project(id) {
        set_kanban_project(id);
    }
}
