import QtQuick
import Orilo

// The white plus of the sidebar's New conversation button.
Icon {
    icon: "M12 5v14M5 12h14"
    size: 16
    color: Theme.white
}
