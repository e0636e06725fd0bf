import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// A transcript of 1,000 finished tool calls, each closed over its output: opened at its end,
// then paged up through. A closed call holds no output text, laid out or not.
QtObject {
    id: bench_case

    property ConversationPane pane: null
    // Made with the case, before the clock starts: the figure is the pane's, not the fixture's.
    property var model: harness.make_model(PaneRows.roles, rows())
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        ConversationPane {
            width: 1016
            height: 764
            folder: "~/src/app"
            title: "A thousand tool calls"
            items: bench_case.model
            Component.onCompleted: bench_case.pane = this
        }
    }
    property int updates: 120
    property var goals: ({
            "first_frame_ms": 150,
            "change_to_frame_max_ms": 33,
            "qml_warnings": 0
        })

    function rows() {
        const out = [PaneRows.user("Build it and run the tests")];
        for (let i = 0; i < 1000; ++i)
            out.push(PaneRows.tool("t" + i, i % 9 === 4 ? ToolStatus.Failed : ToolStatus.Done, "bash", "make -j4 target_" + i, PaneRows.log_lines(i * 40, 40)));
        return out;
    }

    function output_texts(item) {
        let found = 0;
        if (item.objectName === "output_view" && (item as Loader).item)
            found = 1;
        for (let k = 0; k < item.children.length; ++k)
            found += output_texts(item.children[k]);
        return found;
    }

    function update(i) {
        pane.scroll_list("PageUp");
        if (i % 20 === 0) {
            const texts = output_texts(pane.message_list.contentItem);
            if (texts > 0)
                throw new Error("closed tool calls hold output texts:" + " " + texts);
        }
    }
}
