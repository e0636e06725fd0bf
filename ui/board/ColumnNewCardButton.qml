import QtQuick
import Orilo

// The plus of the To do column's header: a new card in the general project, or in the
// filtered one.
BoardIconButton {
    icon_path: Icons.plus
    icon_size: 15
    line_width: 1.9
}
