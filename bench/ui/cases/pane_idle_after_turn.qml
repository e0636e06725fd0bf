import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// A pane whose turn has just ended: afterwards it draws no frames and holds no animation clock.
QtObject {
    id: bench_case

    property ConversationPane pane: null
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        ConversationPane {
            width: 1016
            height: 764
            folder: "~/src/app"
            title: "A turn that ends"
            running: true
            activity_open: true
            items: harness.make_model(PaneRows.roles, PaneRows.conversation(40))
            Component.onCompleted: bench_case.pane = this
        }
    }
    property int updates: 2
    // The second update looks once the pane has had time to let its animations end.
    property int update_interval: 1000
    property var goals: ({
            "idle_fps": 0,
            "qml_warnings": 0
        })

    function update(i) {
        if (i === 0)
            pane.running = false;
        else if (AnimationClock.holders > 0)
            throw new Error("the idle pane still holds the animation clock:" + " " + AnimationClock.holders);
    }
}
