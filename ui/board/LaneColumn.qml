import QtQuick
import Orilo

// The area of one column in a lane; it lights up while a card of this lane is dragged over it.
Rectangle {
    id: area

    property LaneFrame board_lane: null
    property int column: 0
    readonly property BoardFrame kanban_board: board_lane.kanban_board
    readonly property bool drop_target: kanban_board.drop_column === column && kanban_board.drag_project === board_lane.row.id
    readonly property int count: board_lane.counts.values[column]
    readonly property bool hint_shown: count === 0 && !(column === BoardColumn.Todo && board_lane.row.adding)

    objectName: "lane_column_" + column
    x: kanban_board.column_left(column) - BoardGeometry.column_gap / 2
    y: board_lane.header_offset
    width: kanban_board.column_width + BoardGeometry.column_gap
    height: Math.max(0, board_lane.lane_height - board_lane.header_offset - 8)
    radius: 14
    color: drop_target ? Theme.accent_soft : Theme.dark ? "#08ffffff" : "#08302b28"
    border.width: drop_target ? 1.5 : 0
    border.color: Theme.peach
    Behavior on color  {
        ColorAnimation {
            duration: Theme.duration_fast
        }
    }

    LaneDropHint {
        objectName: "drop_hint"
        visible: area.hint_shown
        column: area.column
        area_width: area.width
    }
}
