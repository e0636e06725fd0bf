import QtQuick
import Orilo

// The white folder icon at the head of the choose-folder button.
Icon {
    icon: Icons.folder
    size: 16
    color: Theme.white
}
