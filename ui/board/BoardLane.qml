pragma ComponentBehavior: Bound
import QtQuick
import Orilo

// One project's band across the board: four faintly tinted column areas under the cards,
// with the project's header row while every project is shown. A filtered board's only lane
// reaches down the visible board.
LaneFrame {
    id: lane

    header_offset: kanban_board.all_projects ? BoardGeometry.lane_header : 0
    lane_height: kanban_board.all_projects ? row.height : Math.max(row.height, kanban_board.board_height - 104)
    lane_width: kanban_board.board_width
    counts: CountList {
        model: lane.row ? lane.row.counts : null
    }

    x: 0
    y: row.y
    width: lane_width
    height: lane_height

    LaneHeader {
        board_lane: lane
        visible: lane.kanban_board.all_projects
    }
    LaneNewCardButton {
        objectName: "lane_new_card_button"
        visible: lane.kanban_board.all_projects
        x: lane.kanban_board.column_left(0) + lane.kanban_board.column_width - 22 - 4
        y: 9
        label: Fill.text(qsTr("New card in {}"), lane.row.name)
        Accessible.description: Fill.text(qsTr("{} row"), lane.row.name)
        onClicked: {
            const project_id = lane.row.id;
            lane.kanban_board.begin_new_card(project_id);
        }
    }
    Repeater {
        model: 4
        delegate: LaneColumn {
            required property int index
            board_lane: lane
            column: index
        }
    }
}
