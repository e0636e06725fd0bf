import QtQuick
import Orilo

// The white plus of the welcome pane's button.
Icon {
    icon: "M12 5v14M5 12h14"
    size: 16
    color: Theme.white
}
