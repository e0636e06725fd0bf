import QtQuick
import Orilo

// Shared set-up of the conversation pane tests: rows made from short descriptions, a pane
// whose callbacks are recorded as `name(arguments)`, the dark palette and no animation.
Item {
    id: fixture

    property var calls: []
    readonly property var roles: harness.row_roles("item")

    function reset() {
        harness.reset();
        MainWindow.theme.dark = true;
        MainWindow.theme.reduced_motion = true;
        harness.select_language("en");
        calls = [];
    }
    // One row from some of its roles, the rest as the core leaves them.
    function row(r) {
        return harness.row("item", r);
    }
    // An answer row with one block per paragraph, as the core splits it.
    function answer(text, streaming) {
        const escaped = p => p.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
        const blocks = text.split("\n\n").map(p => ({
                        "kind": BlockKind.Text,
                        "styled": "<style>a{color:@link@;text-decoration:none}</style><p style=\"margin:0;white-space:pre-wrap\">" + escaped(p) + "</p>",
                        "text": p
                    }));
        return row({
                "kind": ItemKind.Assistant,
                "text": text,
                "streaming": streaming,
                "blocks": blocks
            });
    }
    // About `size` characters of paragraphs of about 700.
    function long_text(size) {
        const line = "Step - the build prints a warning about an unused variable, then goes on. ";
        let text = "";
        while (text.length < size)
            text += line + (text.length % 700 < 80 ? "\n\n" : "");
        return text.slice(0, size);
    }
    function model(rows) {
        return harness.make_model(roles, rows.map(r => row(r)));
    }
    // n rows of alternating user and assistant text, each a few lines high.
    function long_model(n) {
        const rows = [];
        for (let i = 0; i < n; ++i)
            rows.push(row({
                        "kind": i % 2,
                        "text": "Row " + i + (i % 3 === 0 ? "\nwith a second line" : "")
                    }));
        return harness.make_model(roles, rows);
    }
    // n rows of one line each: every row as high as the list's estimate.
    function uniform_model(n) {
        const rows = [];
        for (let i = 0; i < n; ++i)
            rows.push(row({
                        "kind": 0,
                        "text": "Row " + i
                    }));
        return harness.make_model(roles, rows);
    }
    function jobs(labels) {
        return harness.make_model(["job_id", "label"], labels.map((label, i) => ["job-" + i, label]));
    }
    function record(pane) {
        const names = ["send_message", "stop", "set_mode", "save_details", "answer_permission", "copy_text", "open_link", "kill_job"];
        for (const name of names)
            pane[name].connect(function () {
                    const args = Array.prototype.slice.call(arguments);
                    fixture.calls.push(name + "(" + args.map(a => JSON.stringify(a)).join(", ") + ")");
                });
    }
}
