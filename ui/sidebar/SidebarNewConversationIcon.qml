import QtQuick
import Orilo

// The white plus of the sidebar's New conversation button.
Icon {
    icon: Icons.plus
    size: 16
    color: Theme.white
}
