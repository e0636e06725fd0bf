import QtQuick
import Orilo

// The logo that turns in and out of the send button in the busy loop.
Item {
    id: busy

    property real phase: 0
    property real mix: 0

    x: 8.5
    y: 8.5
    width: 17
    height: 17
    opacity: mix

    Item {
        width: 17
        height: 17
        rotation: (busy.phase - 0.35) * 240
        scale: 0.4 + 0.6 * busy.mix

        // A part of the Stop button's face, which names it.
        Logo {
            size: 17
            color: Theme.background
            Accessible.ignored: true
        }
    }
}
