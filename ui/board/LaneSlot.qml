import QtQuick
import Orilo

// A lane's place on the board: the lane itself exists only near the scrolled view. It keeps
// nothing of its own, so it can go and come back as the board scrolls.
Loader {
    id: slot

    property BoardFrame kanban_board: null
    property LaneRow row: null
    required property int index
    readonly property bool near_view: !kanban_board.all_projects || (row.y + row.height > kanban_board.load_top && row.y < kanban_board.load_bottom)

    active: near_view

    function keyboard_row() {
        return kanban_board.lane_place(index);
    }
    // Read before the lane's cards.
    function reading_order() {
        return [row.y, -1, 0];
    }

    Component.onCompleted: if (kanban_board)
        kanban_board.lanes_moved()
    Component.onDestruction: if (kanban_board)
        kanban_board.lanes_moved()
    Connections {
        target: slot.row
        function onYChanged() {
            if (slot.kanban_board)
                slot.kanban_board.lanes_moved();
        }
    }

    // qmllint disable unqualified
    // (Qt 6.4's qmllint does not see the file's ids in a loaded component)
    sourceComponent: BoardLane {
        kanban_board: slot.kanban_board
        row: slot.row
    }
    // qmllint enable unqualified
}
