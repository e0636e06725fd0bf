import QtQuick
import Orilo
import "board"
import "board/BoardBench.js" as BoardBench

// The board of 5,000 cards made wider and narrower step by step, as a window resize does.
QtObject {
    id: bench_case

    property KanbanBoard board: null
    property var fixture: BoardBench.board_fixture(50, 100)
    property size window_size: Qt.size(1200, 820)
    property Component scene: Component {
        BenchBoard {
            Component.onCompleted: bench_case.board = this
        }
    }
    property int updates: 60
    // A resize step, laid out and drawn, within 50 ms.
    property var goals: ({
            "change_to_frame_p95_ms": 50
        })

    function update(i) {
        board.width = 900 + (i % 20) * 15;
    }
}
