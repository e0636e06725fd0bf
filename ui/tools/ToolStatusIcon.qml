import QtQuick
import Orilo

// The check mark of a finished tool call.
Icon {
    icon: "M5 12.5l4.5 4.5L19 7"
    size: 16
    line_width: 2
    color: Theme.success
}
