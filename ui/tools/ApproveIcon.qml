import QtQuick
import Orilo

// The white check mark of the Allow button.
Icon {
    icon: "M5 12.5l4.5 4.5L19 7"
    size: 16
    color: Theme.white
}
