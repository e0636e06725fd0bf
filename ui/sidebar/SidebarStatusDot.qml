import QtQuick
import Orilo

// The status dot of a conversation row, coloured by its board column; while a
// turn runs it is brand-coloured and pulses on the shared clock.
Item {
    id: dot

    property int column: BoardColumn.Todo
    property bool running: false

    readonly property bool pulsing: running && !Theme.reduced_motion && visible
    readonly property color dot_color: {
        if (running)
            return Theme.brand;
        switch (column) {
        case BoardColumn.InProgress:
            return Theme.brand;
        case BoardColumn.InReview:
            return Theme.success;
        case BoardColumn.Done:
            return Theme.text_muted;
        default:
            return Theme.text_secondary;
        }
    }
    readonly property real dot_opacity: {
        if (running)
            return Theme.reduced_motion ? 1 : 0.5 + 0.25 * (1 + Math.sin(AnimationClock.time / 2.5 * Math.PI / 180));
        return column === BoardColumn.Done ? 0.5 : 0.85;
    }

    width: 8

    ClockUser {
        active: dot.pulsing
    }

    Rectangle {
        objectName: "status_dot"
        x: 0.5
        y: (dot.height - 7) / 2
        width: 7
        height: 7
        radius: 3.5
        color: dot.dot_color
        opacity: dot.dot_opacity
    }
}
