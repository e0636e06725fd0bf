import QtQuick
import Orilo
import "board"
import "board/BoardBench.js" as BoardBench

// The board with 5,000 cards in 50 lanes: what it costs to show it, and a refresh per frame
// that changes one card (a fresh mark set and cleared, then a new title).
QtObject {
    property var fixture: BoardBench.board_fixture(50, 100)
    property size window_size: Qt.size(1020, 820)
    property Component scene: Component {
        BenchBoard {
        }
    }
    property int updates: 200
    // Shown within a second; an idle board draws nothing.
    property var goals: ({
            "first_frame_ms": 1000,
            "idle_fps": 0
        })

    function update(i) {
        const model = MainWindow.cards;
        const index = (i * 37) % model.count;
        const row = model.get(index);
        row.fresh = !row.fresh;
        row.title = "Renamed " + i;
        harness.set_row(model, index, row);
    }
}
