import QtQuick
import Orilo

// The white folder icon at the head of the choose-folder button.
Icon {
    icon: "M3 7.5C3 6.7 3.7 6 4.5 6H9l2 2h8.5c.8 0 1.5.7 1.5 1.5v8c0 .8-.7 1.5-1.5 1.5h-15c-.8 0-1.5-.7-1.5-1.5z"
    size: 16
    color: Theme.white
}
