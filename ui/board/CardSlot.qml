import QtQuick
import Orilo

// A card's place on the board. The card itself exists only near the scrolled view, or while
// it must outlive a scroll (dragged, pressed, edited, asking its delete question), so a board
// of thousands makes only the cards it shows.
CardPlace {
    id: slot

    property BoardFrame kanban_board: null
    property CardRow row: null

    // The keyboard reads the board lane by lane, each lane column by column.
    function reading_order() {
        return [kanban_board.lane_top_at(row.y), row.column, row.y];
    }

    // Near the view, held, or edited; one binding, as there are thousands of slots.
    active: held || row.editing || (row.y + row.height > kanban_board.load_top && row.y < kanban_board.load_bottom)
    Component.onCompleted: made = true

    // qmllint disable unqualified
    // (Qt 6.4's qmllint does not see the file's ids in a loaded component)
    sourceComponent: BoardCard {
        kanban_board: slot.kanban_board
        row: slot.row
        card_slot: slot
    }
    // qmllint enable unqualified
}
