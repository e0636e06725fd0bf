import QtQuick
import Orilo

// The white plus of the welcome pane's button.
Icon {
    icon: Icons.plus
    size: 16
    color: Theme.white
}
