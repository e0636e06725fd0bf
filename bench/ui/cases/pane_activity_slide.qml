import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// The activity panel sliding open and closed beside a 200 KB answer: every frame of the
// 320 ms slide must come within 50 ms (at least 20 frames a second).
QtObject {
    id: bench_case

    property ConversationPane pane: null
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        Item {
            width: 1016
            height: 764

            ConversationPane {
                width: 1016
                height: 764
                folder: "~/src/app"
                title: "A long answer"
                items: harness.make_model(PaneRows.roles, [PaneRows.user("Explain the build log"), PaneRows.answer(PaneRows.long_text(200000))])
                Component.onCompleted: bench_case.pane = this
            }
            // One pixel that changes every frame, so frames keep coming between the slides
            // and the longest frame interval is the slowest frame of a slide.
            Rectangle {
                id: ticker

                width: 1
                height: 1
                color: "#010101"

                FrameAnimation {
                    running: bench_case.sliding
                    onTriggered: ticker.opacity = ticker.opacity === 1 ? 0.99 : 1
                }
            }
        }
    }
    property bool sliding: false
    property int updates: 9
    property int update_interval: 600
    property var goals: ({
            "frame_interval_max_ms": 50,
            "qml_warnings": 0
        })

    function update(i) {
        sliding = i < 8;
        if (sliding)
            pane.activity_open = i % 2 === 0;
    }
}
