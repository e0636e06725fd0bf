import QtQuick
import Orilo

// The stop square of the send button while a turn runs; in the busy loop it turns, shrinks
// and fades while the logo takes its place. Still and whole while not animating.
Item {
    id: square

    property bool animating: false
    property real phase: 0
    property real mix: 0

    x: 8
    y: 8
    width: 18
    height: 18
    opacity: animating ? 1 - mix : 1

    Item {
        width: 18
        height: 18
        rotation: square.animating ? square.phase * 540 : 0
        scale: square.animating ? 1 - 0.6 * square.mix : 1

        Icon {
            size: 18
            line_width: 2
            icon: Icons.stop
            color: Theme.background
        }
    }
}
