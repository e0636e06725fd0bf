import QtQml
import Orilo

// Holds the shared animation clock while `active` (a consumer's own visibility).
QtObject {
    id: user

    property bool active: false
    property bool held: false

    function sync() {
        if (active === held)
            return;
        held = active;
        if (held)
            AnimationClock.hold();
        else
            AnimationClock.release();
    }

    onActiveChanged: sync()
    Component.onCompleted: sync()
    Component.onDestruction: {
        if (held) {
            held = false;
            AnimationClock.release();
        }
    }
}
