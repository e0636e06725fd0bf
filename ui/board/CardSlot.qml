import QtQuick
import Orilo

// A card's place on the board. It exists only near the scrolled view, or while its card must
// outlive a scroll (dragged, pressed, edited, asking its delete question): the band holds it.
CardPlace {
    id: slot

    property BoardFrame kanban_board: null
    property CardRow row: null
    property BandRows band: null
    required property int index

    // Where the keyboard reads this card among the board's rows, shown or not.
    function keyboard_row() {
        return kanban_board.card_place(index);
    }
    // The keyboard reads the board lane by lane, each lane column by column.
    function reading_order() {
        return [kanban_board.lane_top_at(row.y), row.column, row.y];
    }

    onHeldChanged: if (band)
        band.hold(row.id, held)
    // A card that comes with a new row fades in; one the band brings shows at once.
    made: !band || !band.arriving()

    // qmllint disable unqualified
    // (Qt 6.4's qmllint does not see the file's ids in a loaded component)
    sourceComponent: BoardCard {
        kanban_board: slot.kanban_board
        row: slot.row
        card_slot: slot
    }
    // qmllint enable unqualified
}
