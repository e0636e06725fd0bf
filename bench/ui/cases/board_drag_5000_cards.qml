import QtQuick
import Orilo
import "board"
import "board/BoardBench.js" as BoardBench

// A card dragged across its lane on a board of 5,000 cards: each update is what one pointer
// move does (the card follows, the column under it lights).
QtObject {
    id: bench_case

    property KanbanBoard board: null
    property var fixture: BoardBench.board_fixture(50, 100)
    property size window_size: Qt.size(1020, 820)
    property Component scene: Component {
        BenchBoard {
            Component.onCompleted: bench_case.board = this
        }
    }
    property int updates: 300
    // A pointer move costs under 2 ms with 5,000 cards.
    property var goals: ({
            "update_call_p95_ms": 2,
            "idle_fps": 0
        })

    function update(i) {
        const card = board.card_at(0);
        if (!card.dragging) {
            card.follow_pointer = true;
            card.dragging = true;
        }
        card.drag_x = 20 + (i * 7) % 740;
        card.drag_y = 46 + (i * 3) % 60;
        card.drop_target_changed(board.drop_column_at(card.drag_x));
    }
}
