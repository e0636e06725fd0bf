import QtQuick
import Orilo

// The cross of a failed tool call.
Icon {
    icon: Icons.cross
    size: 15
    line_width: 2
    color: Theme.danger
}
