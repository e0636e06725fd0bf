// Transcript rows for the conversation pane's cases, as the core builds them: a row per item
// in the message model's role order, with nested blocks and preview-line models.
.pragma library
.import Orilo 1.0 as Orilo

var roles = ["blocks", "call_id", "kind", "lines", "output", "status", "streaming", "target", "text", "time", "tool"];

function child(roles, rows) {
    return {
        "roles": roles,
        "rows": rows
    };
}

function escaped(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// One Markdown block per paragraph, as the core splits an answer.
function blocks(text) {
    return child(["kind", "language", "styled", "text", "level", "is_list"], text.split("\n\n").map(p => [Orilo.BlockKind.Text, "", "<style>a{color:@link@}</style><p style=\"margin:0;white-space:pre-wrap\">" + escaped(p) + "</p>", p, 0, false]));
}

function no_lines() {
    return child(["kind", "text"], []);
}

function user(text) {
    return [child(["kind", "language", "styled", "text"], []), "", Orilo.ItemKind.User, no_lines(), "", 0, false, "", text, "16/12 09:30", ""];
}

function answer(text, streaming) {
    return [blocks(text), "", Orilo.ItemKind.Assistant, no_lines(), "", 0, streaming === true, "", text, "16/12 09:31", ""];
}

function tool(call_id, status, name, target, output) {
    return [child(["kind", "language", "styled", "text"], []), call_id, Orilo.ItemKind.Tool, no_lines(), output, status, false, target, "", "", name];
}

// A pending permission request whose detail is `lines` (kind, text pairs).
function approval(call_id, name, target, lines) {
    return [child(["kind", "language", "styled", "text"], []), call_id, Orilo.ItemKind.Approval, child(["kind", "text"], lines), "", Orilo.ApprovalState.Pending, false, target, lines.map(l => l[1]).join("\n"), "", name];
}

// Rows `first` to `last` - 1 of a conversation: questions, answers of a few lines, now and
// then a tool call.
function conversation_rows(first, last) {
    const rows = [];
    for (let i = first; i < last; ++i) {
        if (i % 7 === 3)
            rows.push(tool("t" + i, Orilo.ToolStatus.Done, "bash", "make -j4", "ok " + i));
        else if (i % 2 === 0)
            rows.push(user("Question " + i + ": why does the build fail?"));
        else
            rows.push(answer("Answer " + i + ". The linker cannot find the symbol.\n\nIt was renamed in the last commit; the header still declares the old name, so every caller compiles but nothing links."));
    }
    return rows;
}

function conversation(n) {
    return conversation_rows(0, n);
}

// The model of an n-row conversation, filled a hundred rows at a time. In the program the
// rows come from C++; made here in one JavaScript array, they would leave the engine's heap
// several times larger than the window needs, and the collector would then run again and
// again over the mostly empty heap as the list makes its items.
function conversation_model(harness, n) {
    const model = harness.make_model(roles, []);
    for (let first = 0; first < n; first += 100)
        harness.insert_rows(model, first, conversation_rows(first, Math.min(n, first + 100)));
    return model;
}

// About `size` characters of answer text in paragraphs.
function long_text(size) {
    const line = "Step - the build prints a warning about an unused variable, then goes on. ";
    let text = "";
    while (text.length < size)
        text += line + (text.length % 700 < 80 ? "\n\n" : "");
    return text.slice(0, size);
}

// `count` lines of a build log.
function log_lines(first, count) {
    const out = [];
    for (let i = first; i < first + count; ++i)
        out.push("[" + i + "/4096] Building CXX object src/store/CMakeFiles/store.dir/part_" + i + ".cpp.o");
    return out.join("\n");
}

// One paragraph of about `size` characters, as a flood of tiny pieces leaves it.
function one_paragraph(size) {
    const words = "the answer goes on and on without a break, ";
    let text = "";
    while (text.length < size)
        text += words;
    return text.slice(0, size);
}
