import QtQuick
import Orilo

// The folder in its disc, with a ring that breathes with `pulse` (0 holds it small and faint).
Item {
    id: badge

    property real pulse: 0

    implicitWidth: 96
    implicitHeight: 96

    Rectangle {
        id: ring
        objectName: "ring"
        readonly property real s: 96 - (1 - badge.pulse) * 10
        x: (96 - s) / 2
        y: (96 - s) / 2
        width: s
        height: s
        radius: s / 2
        color: "transparent"
        border.width: 1.5
        border.color: Theme.peach
        opacity: 0.4 + 0.6 * badge.pulse
    }
    Rectangle {
        x: 12
        y: 12
        width: 72
        height: 72
        radius: 36
        color: Theme.accent_soft
        Icon {
            x: 19
            y: 19
            icon: Icons.folder
            size: 34
            line_width: 1.5
            color: Theme.accent
        }
    }
}
