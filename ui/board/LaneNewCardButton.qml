import QtQuick
import Orilo

// The plus at the right end of a lane's To do column: a new card in the lane's project.
BoardIconButton {
    icon_path: Icons.plus
    icon_size: 15
    line_width: 1.9
}
