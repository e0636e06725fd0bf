import QtQuick
import Orilo

// The check mark at the end of the row of the language in use.
Icon {
    icon: "M5 12.5l4.5 4.5L19 7"
    size: 14
    color: Theme.accent
}
