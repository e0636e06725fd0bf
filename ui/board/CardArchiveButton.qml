import QtQuick
import Orilo

// The archive box of a Done card's action row.
BoardIconButton {
    id: button

    property CardActions board_card: null

    icon_path: Icons.archive
    icon_size: 14
    corner_radius: 6
    rest_color: Theme.text_muted
    hover_color: Theme.text
    fade_fill: false
    label: qsTr("Archive")
    onHoveredChanged: board_card.action_hovered = hovered
    onClicked: {
        board_card.action_hovered = false;
        board_card.archive_requested();
    }
}
