import QtQuick
import Orilo

// The kanban board. Until it is built it shows its explanation.
Item {
    id: board

    property var lanes: null
    property var cards: null
    property var project_filter: null
    property var column_counts: null
    property bool all_projects: true
    property string project_filter_id: ""
    property string project_filter_title: ""
    property real content_height: 0
    property real column_width: 0
    property int drop_column: -1
    property string drag_project: ""
    property var menu_popup: null

    signal archive_card(string id)
    signal refresh_board
    signal delete_card(string id)
    signal edit_card(string id)
    signal set_kanban_project(string id)
    signal move_card(string id, int column)
    signal start_new_card(string project_id)
    signal open_card(string id)
    signal save_card(string key, string title, string description)

    Text {
        x: 28
        y: 22
        width: board.width - 56
        text: qsTr("Drag cards between columns. A card moves to In review when Orilo finishes.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.text_secondary
        font.pixelSize: 13
    }
}
