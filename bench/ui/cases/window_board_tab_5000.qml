import QtQuick
import Orilo
import "board/BoardBench.js" as BoardBench
import "sidebar/SidebarBench.js" as SidebarBench

// The whole window on the board with 5,000 conversations in 50 projects, the sidebar listing
// them all: Tab a hundred times from the first card of the middle lane, then Shift+Tab a
// hundred times. Each update is one key, the board scrolling to the control it reaches.
QtObject {
    property var fixture: {
        const board = BoardBench.board_fixture(50, 100);
        board.properties.view = View.Kanban;
        board.properties.has_projects = true;
        board.models.conversations = SidebarBench.fixture(50, 100, true).models.conversations;
        return board;
    }
    property int updates: 200
    property var goals: ({
            "change_to_frame_max_ms": 33,
            "idle_fps": 0
        })

    // The first card of the middle lane, focused before the clock: the window makes the cards
    // of the lanes scrolled to over its next frames.
    property KanbanBoard board: null
    property Timer focus_card: Timer {
        interval: 20
        repeat: true
        onTriggered: {
            const card = board.card_at(25 * 100);
            if (!card)
                return;
            card.forceActiveFocus();
            stop();
        }
    }
    function prepare() {
        board = bench_input.item("board_scroll").parent as KanbanBoard;
        board.scroll.contentY = MainWindow.lanes.get(25).y;
        focus_card.start();
    }
    function update(i) {
        bench_input.key(i < 100 ? Qt.Key_Tab : Qt.Key_Backtab, i < 100 ? Qt.NoModifier : Qt.ShiftModifier);
    }
}
