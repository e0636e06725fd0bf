import QtQuick
import Orilo

// The small bar that pulses under an answer while it streams in.
Item {
    id: mark

    height: 14
    implicitHeight: 14

    ClockUser {
        active: mark.visible
    }

    Rectangle {
        width: 8
        height: 14
        radius: 2
        color: Theme.brand
        opacity: Theme.reduced_motion ? 1 : 0.35 + 0.65 * 0.5 * (1 + Math.sin(AnimationClock.time * 0.5 * Math.PI / 180))
    }
}
