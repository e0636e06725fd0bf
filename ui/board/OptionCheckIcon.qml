import QtQuick
import Orilo

// The check mark of the project menu's chosen entry.
Icon {
    icon: "M5 12.5l4.5 4.5L19 7"
    size: 14
    color: Theme.accent
}
