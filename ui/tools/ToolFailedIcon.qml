import QtQuick
import Orilo

// The cross of a failed tool call.
Icon {
    icon: "M6.5 6.5l11 11M17.5 6.5l-11 11"
    size: 15
    line_width: 2
    color: Theme.danger
}
