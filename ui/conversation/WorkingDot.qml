import QtQuick
import Orilo

// One dot of the working indicator; dot i runs 70 degrees ahead of dot i - 1.
Rectangle {
    id: dot

    property int dot_index: 0
    property double tick: 0
    readonly property real phase: Theme.reduced_motion ? 0.6 : phase_at(dot_index, tick)

    function phase_at(i, t) {
        return (1 + Math.sin((70 * i + t / 3.2) * Math.PI / 180)) / 2;
    }

    y: 8 - 2 * phase
    width: 6
    height: 6
    radius: 3
    color: Theme.brand
    opacity: 0.35 + 0.65 * phase
}
