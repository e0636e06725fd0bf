pragma Singleton
import QtQuick

// The one clock of the continuous animations (animated logo, spinners). It asks for frames
// only while a shown consumer holds it and motion is not reduced; its time is the real time
// since the program started, so movement resumes where the time stands, not from the start.
QtObject {
    id: clock

    property int holders: 0
    readonly property bool running: holders > 0 && !Theme.reduced_motion
    readonly property double start: Date.now()
    property double time: 0 // ms

    function hold() {
        holders += 1;
        time = Date.now() - start;
    }

    function release() {
        holders = Math.max(0, holders - 1);
    }

    property FrameAnimation driver: FrameAnimation {
        running: clock.running
        onTriggered: clock.time = Date.now() - clock.start
    }
}
