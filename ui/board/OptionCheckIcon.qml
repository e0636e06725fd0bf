import QtQuick
import Orilo

// The check mark of the project menu's chosen entry.
Icon {
    icon: Icons.check
    size: 14
    color: Theme.accent
}
