import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// A permission request whose detail has 60 lines of 100 KB each (the core keeps 60 lines
// with no cap on their length): the time from the request to the frame that shows it.
QtObject {
    id: bench_case

    property bool shown: false
    property var prompt_row: ({
            "status": ApprovalState.Pending,
            "tool": "write",
            "target": "notes/generated.txt",
            "call_id": "w1",
            "text": "60 long lines",
            "lines": harness.make_model(["kind", "text"], bench_case.preview_lines())
        })
    property var short_row: ({
            "status": ApprovalState.Pending,
            "tool": "write",
            "target": "notes/short.txt",
            "call_id": "w0",
            "text": "one line",
            "lines": harness.make_model(["kind", "text"], [[LineKind.Added, "one line"]])
        })
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        Item {
            width: 1016
            height: 764

            // A short request shown from the start, so the long one pays for itself only,
            // not for the first use of the prompt's types, fonts and shadow.
            PermissionPrompt {
                x: 98
                y: 20
                width: 820
                row: ItemRow {
                    source: bench_case.short_row
                }
            }
            Loader {
                x: 98
                y: 300
                width: 820
                active: bench_case.shown
                sourceComponent: PermissionPrompt {
                    row: ItemRow {
                        source: bench_case.prompt_row
                    }
                }
            }
        }
    }
    property int updates: 1
    property var goals: ({
            "change_to_frame_max_ms": 30,
            "qml_warnings": 0
        })

    function preview_lines() {
        const line = "0123456789 abcdefghijklmnopqrstuvwxyz ".repeat(2700).slice(0, 100000);
        const out = [];
        for (let i = 0; i < 60; ++i)
            out.push([LineKind.Added, i + line]);
        out.push([LineKind.Plain, "... (140 more lines)"]);
        return out;
    }

    function update(i) {
        shown = true;
    }
}
