import QtQuick
import Orilo

// A card part reading its card's `hovered` with a typo: the handle is typed, so the lint
// must name it.
Item {
    id: slot

    property CardActions board_card: null

    visible: slot.board_card.hoverd
}
