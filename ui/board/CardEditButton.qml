import QtQuick
import Orilo

// The pencil of a card's action row. It keeps its place in the row, but is seen and takes
// clicks only while the card is hovered; assistive technology can press it at any time.
Item {
    id: slot

    property CardActions board_card: null
    readonly property alias button: button

    implicitWidth: 22
    implicitHeight: 22

    BoardIconButton {
        id: button
        objectName: "edit_icon_button"
        icon_path: Icons.pencil
        icon_size: 13.5
        corner_radius: 6
        rest_color: Theme.text_muted
        hover_color: Theme.text
        label: qsTr("Edit")
        Accessible.description: slot.board_card.title
        drawn: slot.board_card.hovered
        onHoveredChanged: slot.board_card.action_hovered = hovered
        onClicked: {
            const card = slot.board_card;
            card.action_hovered = false;
            card.edit_requested();
        }
    }
}
