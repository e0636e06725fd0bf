import QtQuick
import Orilo

// The check mark of a finished tool call.
Icon {
    icon: Icons.check
    size: 16
    line_width: 2
    color: Theme.success
}
