import QtQuick
import Orilo
import "board"
import "board/BoardBench.js" as BoardBench

// The board with 16 cards in 4 lanes switched to and away from, as the view switch does: odd
// updates show it, even ones hide it. The figure that counts is a show's first frame.
QtObject {
    id: bench_case

    property KanbanBoard board: null
    property var fixture: BoardBench.board_fixture(4, 4)
    property size window_size: Qt.size(1020, 820)
    property Component scene: Component {
        BenchBoard {
            Component.onCompleted: bench_case.board = this
        }
    }
    property int updates: 40
    property var goals: ({
            "change_to_frame_max_ms": 150,
            "idle_fps": 0
        })

    function update(i) {
        board.visible = i % 2 === 1;
    }
}
