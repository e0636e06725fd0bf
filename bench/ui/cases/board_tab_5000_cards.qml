import QtQuick
import Orilo
import "board"
import "board/BoardBench.js" as BoardBench

// Tab and Shift+Tab on a board of 5,000 cards in 50 lanes, from a card in the middle lane: a
// hundred stops on, then a hundred back. Each update is one move of the focus chain, the board
// scrolling to the control it reaches.
QtObject {
    id: bench_case

    property KanbanBoard board: null
    property FocusChain chain: null
    property var fixture: BoardBench.board_fixture(50, 100)
    property size window_size: Qt.size(1020, 820)
    property Component scene: Component {
        BenchBoard {
            id: bench_board

            Component.onCompleted: bench_case.board = this
            FocusChain {
                window: bench_board.Window.window
                Component.onCompleted: bench_case.chain = this
            }
        }
    }
    property int updates: 200
    property var goals: ({
            "change_to_frame_max_ms": 33,
            "idle_fps": 0
        })

    // The first card of the middle lane, focused, before the clock.
    function prepare() {
        const lane = 25;
        board.scroll.contentY = MainWindow.lanes.get(lane).y;
        board.card_at(lane * 100).forceActiveFocus();
    }
    function update(i) {
        chain.move(i < 100);
    }
}
