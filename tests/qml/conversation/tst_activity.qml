import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "Activity"
    when: windowShown
    visible: true
    width: 1000
    height: 702

    PaneFixture {
        id: fixture
    }
    Component {
        id: pane_component
        ConversationPane {
            width: test.width
            height: test.height
        }
    }
    Component {
        id: entry_component
        ActivityEntry {
            width: 411
        }
    }

    Component {
        id: row_component

        ItemRow {
        }
    }
    // A typed row of the given fields.
    function item_row(fields) {
        return createTemporaryObject(row_component, test, {
                "source": fields
            });
    }

    property var pane: null

    function init() {
        fixture.reset();
    }
    function open_pane(items, width) {
        pane = createTemporaryObject(pane_component, test, {
                "items": items
            });
        pane.width = width || 1000;
        waitForRendering(pane);
        return pane;
    }
    function entries(list) {
        const found = [];
        for (let k = 0; k < list.contentItem.children.length; ++k) {
            const child = list.contentItem.children[k];
            if (child.row !== undefined)
                found.push(child);
        }
        return found;
    }
    // The texts an entry shows, top to bottom, as [text, ...] of its visible rows.
    function shown(entry) {
        const texts = [];
        const column = entry.content;
        if (!column)
            return texts;
        for (let k = 0; k < column.children.length; ++k) {
            const child = column.children[k];
            if (!child.visible)
                continue;
            if (child.objectName === "tool_row")
                texts.push("tool:" + findChild(child, "tool_name").text);
            else if (child.objectName === "output")
                texts.push("output:" + child.item.text);
            else if (child.objectName === "detail")
                texts.push("detail:" + child.text);
            else
                texts.push(child.text);
        }
        return texts;
    }

    function test_closed_panel_creates_no_rows() {
        const p = open_pane(fixture.long_model(50));
        const list = p.activity_panel.list;
        compare(list.count, 0);
        compare(entries(list).length, 0);
        verify(!p.activity_panel.visible);
        p.activity_open = true;
        verify(list.count === 50);
        verify(entries(list).length > 0);
        p.activity_open = false;
        compare(list.count, 0);
    }

    function test_panel_width_data() {
        return [{
                "tag": "600 px pane",
                "pane": 600,
                "panel": 270
            }, {
                "tag": "1000 px pane",
                "pane": 1000,
                "panel": 440
            }, {
                "tag": "800 px pane",
                "pane": 800,
                "panel": 360
            }];
    }
    function test_panel_width(data) {
        const p = open_pane(fixture.model([]), data.pane);
        p.activity_open = true;
        compare(p.activity_panel.width, data.panel);
        compare(p.activity_panel.x, data.pane - data.panel);
        compare(p.list_width, data.pane - data.panel);
        compare(p.activity_panel.entry_width, data.panel - 29);
    }

    function test_empty_state() {
        const p = open_pane(fixture.model([]));
        p.activity_open = true;
        const header = p.activity_panel.list.headerItem;
        const empty = header.children[0];
        verify(empty.active);
        compare(empty.item.text, "What Orilo thinks and runs shows here, whole.");
        compare(empty.x, 14);
        compare(empty.y, 14);
    }

    // Following the end lands exactly on it; after the user scrolls up, growth leaves the view.
    function test_following_lands_at_the_end() {
        const items = fixture.long_model(200);
        const p = open_pane(items);
        p.activity_open = true;
        const list = p.activity_panel.list;
        list.scroll_to_end();
        harness.insert_rows(items, 200, [fixture.row({
                        "kind": 1,
                        "text": "one more\nand more"
                    })]);
        wait(0);
        compare(list.contentY, list.originY + Math.max(0, list.contentHeight - list.height));
        mouseDrag(list, 100, 100, 0, 300);
        tryVerify(() => !list.moving);
        verify(!p.activity_follow_end);
        const y = list.contentY;
        harness.insert_rows(items, 201, [fixture.row({
                        "kind": 0,
                        "text": "and another"
                    })]);
        wait(0);
        compare(list.contentY, y);
    }

    // Opened beside an answer of thousands of lines that the conversation goes on after, the
    // list settles at its end: the answer's entry is far taller than the others, and the list
    // never lets the entries after it go and makes them again from its estimates, over and over.
    function test_opened_beside_a_long_answer_the_list_settles_at_its_end() {
        let text = "";
        for (let n = 1; text.length < 200000; ++n)
            text += "## Step " + n + "\n\nThis paragraph has *emphasis* and `code`, and runs over\nseveral lines.\n\n- first item\n- second item\n\n";
        const rows = [fixture.row({
                    "kind": ItemKind.User,
                    "text": "explain the log"
                }), fixture.answer(text), fixture.row({
                    "kind": ItemKind.User,
                    "text": "and then?"
                }), fixture.answer("That is the whole of it.")];
        const p = open_pane(harness.make_model(fixture.roles, rows));
        p.activity_open = true;
        const list = p.activity_panel.list;
        wait(1000);
        const y = list.contentY;
        const height = list.contentHeight;
        wait(500);
        compare(list.contentY, y, "the list stays where it is");
        compare(list.contentHeight, height);
        const last = list.itemAtIndex(3);
        verify(last, "the last entry is made");
        compare(shown(last), ["ORILO", "That is the whole of it."]);
        compare(last.y + last.height + list.footerItem.height, list.contentY + list.height, "the last entry ends at the view's end");
        verify(p.activity_follow_end);
    }

    // Neither list keeps a current row, with its first model or a later one: the list would
    // keep it made, and move a highlight to it over many frames as the estimates change.
    function test_the_lists_keep_no_current_row() {
        const rows = () => [fixture.row({
                        "kind": ItemKind.User,
                        "text": "first"
                    }), fixture.answer("an answer")];
        const p = open_pane(harness.make_model(fixture.roles, rows()));
        p.activity_open = true;
        const lists = [p.message_list, p.activity_panel.list];
        for (let turn = 0; turn < 2; ++turn) {
            tryVerify(() => p.activity_panel.list.count === 2);
            for (const list of lists) {
                compare(list.currentIndex, -1, list.objectName);
                compare(list.highlightItem, null, list.objectName);
            }
            p.items = harness.make_model(fixture.roles, rows());
        }
    }

    function test_entry_rows_data() {
        return [{
                "tag": "user",
                "row": {
                    "kind": 0,
                    "text": "Fix it"
                },
                "shown": ["YOU", "Fix it"]
            }, {
                "tag": "assistant: raw Markdown",
                "row": {
                    "kind": 1,
                    "text": "**Done** `x`"
                },
                "shown": ["ORILO", "**Done** `x`"]
            }, {
                "tag": "thinking, streaming",
                "row": {
                    "kind": 2,
                    "text": "hmm",
                    "streaming": true
                },
                "shown": ["THINKING...", "hmm"],
                "italic": true
            }, {
                "tag": "thinking, done",
                "row": {
                    "kind": 2,
                    "text": "hmm"
                },
                "shown": ["THOUGHT", "hmm"],
                "italic": true
            }, {
                "tag": "notice",
                "row": {
                    "kind": 5,
                    "text": "Stopped"
                },
                "shown": ["Stopped"]
            }, {
                "tag": "an unknown kind",
                "row": {
                    "kind": 9,
                    "text": "x"
                },
                "shown": [],
                "height": 0
            }, {
                "tag": "<b> shown literally",
                "row": {
                    "kind": 0,
                    "text": "<b>bold</b>"
                },
                "shown": ["YOU", "<b>bold</b>"]
            }, {
                "tag": "tool pending",
                "row": {
                    "kind": 3,
                    "tool": "edit",
                    "target": "src/a.c",
                    "status": 0
                },
                "shown": ["tool:edit", "detail:src/a.c"],
                "mark": "waiting_chip"
            }, {
                "tag": "tool running, no output: the placeholder",
                "row": {
                    "kind": 3,
                    "tool": "bash",
                    "text": "make",
                    "status": 1
                },
                "shown": ["tool:bash", "detail:make", "output:No output yet. Some programs only print when they finish."],
                "dim": true
            }, {
                "tag": "tool done without output",
                "row": {
                    "kind": 3,
                    "tool": "bash",
                    "text": "true",
                    "status": 2
                },
                "shown": ["tool:bash", "detail:true"],
                "mark": "done_icon"
            }, {
                "tag": "tool failed with output",
                "row": {
                    "kind": 3,
                    "tool": "bash",
                    "text": "false",
                    "status": 3,
                    "output": "exit 1"
                },
                "shown": ["tool:bash", "detail:false", "output:exit 1"],
                "mark": "failed_icon"
            }].concat([0, 1, 2, 3, 4, 5].map(status => ({
                            "tag": "approval " + status,
                            "row": {
                                "kind": 4,
                                "tool": "bash",
                                "target": "rm -rf build",
                                "status": status
                            },
                            "shown": ["APPROVAL", "bash rm -rf build" + (status === 0 ? "" : status <= 3 ? "  \u2713" : "  \u2717")]
                        })));
    }
    function test_entry_rows(data) {
        const items = fixture.model([data.row]);
        const entry = createTemporaryObject(entry_component, test, {
                "row": item_row(items.get(0))
            });
        compare(shown(entry), data.shown);
        if (data.height !== undefined)
            compare(entry.height, data.height);
        if (data.italic)
            verify(entry.content.children[1].font.italic);
        if (data.mark)
            verify(findChild(entry, data.mark).visible);
        if (data.dim) {
            const output = entry.content.children[2].item;
            compare(output.text_color, Theme.stone);
        }
    }

    // What acts unseen in the agent's text shows as marks; the row's text is left as it is.
    function test_agent_text_shows_its_marks() {
        const items = fixture.model([{
                    "kind": 3,
                    "tool": "bash\u200b",
                    "text": "ls \u202eetadpu-metsys\u202c\nrm\u2060 -rf x",
                    "status": 2
                }, {
                    "kind": 4,
                    "tool": "edit",
                    "target": "/w/\u202efdp.hs\nb",
                    "status": 0
                }]);
        const tool = createTemporaryObject(entry_component, test, {
                "row": item_row(items.get(0))
            });
        compare(findChild(tool, "tool_name").shown, "bash\u27e8U+200B\u27e9");
        const detail = findChild(findChild(tool, "detail"), "block_text");
        compare(detail.textFormat, TextEdit.RichText);
        compare(detail.getText(0, detail.length), "ls \u27e8U+202E\u27e9etadpu-metsys\u27e8U+202C\u27e9\u2028rm\u27e8U+2060\u27e9 -rf x");
        compare(findChild(tool, "detail").text, "ls \u202eetadpu-metsys\u202c\nrm\u2060 -rf x");
        const approval = createTemporaryObject(entry_component, test, {
                "row": item_row(items.get(1))
            });
        const body = findChild(approval, "body");
        compare(body.textFormat, TextEdit.RichText);
        compare(body.getText(0, body.length), "edit /w/\u27e8U+202E\u27e9fdp.hs\u27e8U+000A\u27e9b");
    }

    function test_entry_rows_in_spanish() {
        harness.select_language("es");
        const items = fixture.model([{
                    "kind": 0,
                    "text": "hola"
                }, {
                    "kind": 2,
                    "text": "mmm"
                }, {
                    "kind": 4,
                    "tool": "bash",
                    "status": 1
                }]);
        const texts = [0, 1, 2].map(i => shown(createTemporaryObject(entry_component, test, {
                            "row": item_row(items.get(i))
                        }))[0]);
        compare(texts, ["TÚ", "PENSAMIENTO", "APROBACIÓN"]);
    }

    // The bodies are read-only: typing into one changes nothing, and a drag selects.
    function test_typing_into_a_row_changes_nothing() {
        const items = fixture.model([{
                    "kind": 0,
                    "text": "Fix the build please"
                }]);
        const entry = createTemporaryObject(entry_component, test, {
                "row": item_row(items.get(0))
            });
        const body = entry.content.children[1];
        mouseClick(body, 5, 5);
        keyClick(Qt.Key_X);
        keyClick(Qt.Key_Backspace);
        compare(body.text, "Fix the build please");
        mouseDrag(body, 2, 5, 60, 0);
        verify(body.selectedText.length > 0);
    }

    function test_drag_in_a_row_selects_and_does_not_scroll() {
        const p = open_pane(fixture.long_model(200));
        p.activity_open = true;
        const list = p.activity_panel.list;
        list.scroll_to_end();
        wait(0);
        const entry = entries(list).find(e => e.y > list.contentY + 40 && e.kind === 0);
        verify(entry);
        const body = entry.content.children[1];
        const y = list.contentY;
        mouseDrag(body, 2, 4, 40, 60);
        compare(list.contentY, y);
        verify(body.selectedText.length > 0);
    }

    // While a row streams its text reaches the entry once per frame; the final text at once.
    function test_streaming_text_is_shown_once_per_frame() {
        const items = fixture.model([{
                    "kind": 1,
                    "text": "a",
                    "streaming": true
                }]);
        const p = open_pane(items);
        p.activity_open = true;
        const entry = entries(p.activity_panel.list)[0];
        let changes = 0;
        entry.shown_textChanged.connect(() => ++changes);
        for (let i = 0; i < 20; ++i)
            harness.set_row(items, 0, fixture.row({
                        "kind": 1,
                        "text": "a".repeat(i + 2),
                        "streaming": true
                    }));
        compare(changes, 0);
        tryCompare(entry, "shown_text", "a".repeat(21));
        const body = entry.content.children[1];
        compare(body.text, "a".repeat(21), "appended to what was shown");
        harness.set_row(items, 0, fixture.row({
                    "kind": 1,
                    "text": "final"
                }));
        compare(entry.shown_text, "final");
        compare(body.text, "final", "a text that does not extend the last one replaces it");
    }

    // Texts longer than one piece: paragraphs, one line with no line feed, and empty lines.
    function long_text_data() {
        const sentence = "Step - the build prints a warning about an unused variable, then goes on. ";
        let paragraphs = "";
        for (let i = 0; paragraphs.length < 30000; ++i)
            paragraphs += sentence + (i % 9 === 8 ? "\n\n" : "");
        return [{
                "tag": "paragraphs",
                "text": paragraphs
            }, {
                "tag": "one line",
                "text": sentence.repeat(300)
            }, {
                "tag": "empty lines",
                "text": ("a line\n" + "\n".repeat(40)).repeat(600)
            }];
    }
    // Where each line of a laid-out text starts, offset by `from`.
    function line_starts(body, from) {
        const starts = [];
        for (let y = 1; y < body.contentHeight; ) {
            const at = body.positionAt(0, y);
            starts.push(from + at);
            y = body.positionToRectangle(at).y + body.positionToRectangle(at).height + 1;
        }
        return starts;
    }
    Component {
        id: single_text
        SelectableText {
            width: 411
        }
    }

    // A long text is shown in pieces that wrap and stand exactly as the one text would.
    function test_a_long_text_looks_as_one_text_data() {
        return long_text_data();
    }
    function test_a_long_text_looks_as_one_text(data) {
        const items = fixture.model([{
                    "kind": 1,
                    "text": data.text
                }]);
        const entry = createTemporaryObject(entry_component, test, {
                "row": item_row(items.get(0))
            });
        const loader = findChild(entry, "pieces");
        verify(loader.active);
        verify(!findChild(entry, "body").visible);
        const pieced = loader.item;
        // The text is cut once it is laid out, a frame or more later on a loaded machine.
        tryVerify(() => pieced.pieces.count > 10, 20000);
        tryCompare(pieced, "waiting_count", 0);
        const whole = createTemporaryObject(single_text, test, {
                "content": data.text
            });
        let lines = [];
        for (let i = 0; i < pieced.pieces.count; ++i) {
            const piece = findChild(pieced, "piece_" + i);
            tryVerify(() => findChild(piece, "body") !== null);
            const body = findChild(piece, "body");
            compare(body.text, data.text.substring(pieced.cut.starts[i], pieced.cut.ends[i]));
            compare(piece.y, i === 0 ? 0 : findChild(pieced, "piece_" + (i - 1)).y + findChild(pieced, "piece_" + (i - 1)).height);
            lines = lines.concat(line_starts(body, pieced.cut.starts[i]));
        }
        compare(lines, line_starts(whole, 0));
        tryCompare(pieced, "height", whole.height);
    }

    TextEdit {
        id: clipboard_probe

        visible: false
    }

    // A long text is one text to select and copy: a drag runs across its pieces, select-all
    // takes every piece, and a copy holds the whole selection.
    function test_a_long_text_is_selected_and_copied_as_one() {
        const text = long_text_data()[0].text;
        const items = fixture.model([{
                    "kind": 1,
                    "text": text
                }]);
        const entry = createTemporaryObject(entry_component, test, {
                "row": item_row(items.get(0))
            });
        const pieced = findChild(entry, "pieces").item;
        verify(pieced.pieces.count > 10);
        const third = findChild(pieced, "piece_2");
        tryVerify(() => findChild(third, "body") !== null);
        const area = findChild(pieced, "selection_area");
        mousePress(area, 1, 2);
        for (let step = 1; step <= 4; ++step)
            mouseMove(area, 40 * step, 2 + (third.y + 4) * step / 4, -1, Qt.LeftButton);
        mouseRelease(area, 160, third.y + 6);
        const dragged = pieced.selected_text;
        verify(dragged.length > third.start, dragged.length + " characters, the third piece starts at " + third.start);
        compare(dragged, text.substring(0, dragged.length));
        tryVerify(() => findChild(findChild(pieced, "piece_1"), "body").selectedText.length > 0, 1000, "the piece between is shown selected");
        keySequence(StandardKey.SelectAll);
        compare(pieced.selected_text, text);
        keySequence(StandardKey.Copy);
        clipboard_probe.text = "";
        clipboard_probe.paste();
        compare(clipboard_probe.text.length, text.length);
        verify(clipboard_probe.text === text, "the whole text copied");
        compare(pieced.Accessible.name, text);
    }

    // In the panel only the pieces near the view are made; the others are measured.
    function test_only_the_pieces_near_the_view_are_made() {
        const text = long_text_data()[0].text.repeat(7);
        const p = open_pane(fixture.model([{
                        "kind": 0,
                        "text": "Explain the log"
                    }, {
                        "kind": 1,
                        "text": text
                    }]));
        p.activity_open = true;
        const list = p.activity_panel.list;
        // The list may make the entry again as it moves.
        const find_pieced = () => {
            const entry = entries(list).find(e => e.kind === 1);
            const loader = entry ? findChild(entry, "pieces") : null;
            return loader ? loader.item : null;
        };
        tryVerify(() => find_pieced() !== null);
        const pieced = find_pieced();
        tryCompare(pieced, "waiting_count", 0);
        const whole = createTemporaryObject(single_text, test, {
                "content": text
            });
        tryCompare(pieced, "height", whole.height);
        tryCompare(list, "contentY", list.end_position());
        const made = () => {
            const shown = find_pieced();
            const found = [];
            for (let i = 0; i < shown.pieces.count; ++i)
                if (findChild(shown, "piece_" + i).near)
                    found.push(i);
            return found;
        };
        const count = pieced.pieces.count;
        verify(made().length < 8, made().length + " of " + count + " made");
        verify(made().indexOf(count - 1) >= 0);
        list.positionViewAtBeginning();
        tryVerify(() => made().indexOf(0) >= 0);
        verify(made().indexOf(count - 1) < 0);
        verify(made().length < 8);
    }

    // A text that grows at its end keeps its earlier pieces as they were.
    function test_a_growing_text_keeps_its_pieces() {
        const text = long_text_data()[0].text;
        const items = fixture.model([{
                    "kind": 1,
                    "text": text,
                    "streaming": true
                }]);
        const p = open_pane(items);
        p.activity_open = true;
        const entry = entries(p.activity_panel.list)[0];
        const pieced = findChild(entry, "pieces").item;
        const first = findChild(pieced, "piece_0");
        const count = pieced.pieces.count;
        const more = text + " and the build goes on.".repeat(200);
        harness.set_row(items, 0, fixture.row({
                    "kind": 1,
                    "text": more,
                    "streaming": true
                }));
        tryCompare(entry, "shown_text", more);
        compare(findChild(pieced, "piece_0"), first);
        verify(pieced.pieces.count > count);
        compare(pieced.cut.ends[pieced.pieces.count - 1], more.length);
        compare(pieced.pieces.get(pieced.pieces.count - 1).text, more.substring(pieced.cut.starts[pieced.pieces.count - 1]));
    }

    // The panel slides over the rows: they keep their width until it has opened, and take
    // the wide one as soon as it starts to close.
    function test_the_rows_keep_their_width_while_the_panel_slides() {
        MainWindow.theme.reduced_motion = false;
        const p = open_pane(fixture.model([{
                        "kind": 0,
                        "text": "Explain the log"
                    }]), 1000);
        const row = p.message_list.itemAtIndex(0);
        const wide = row.width;
        p.activity_open = true;
        tryVerify(() => p.activity_width > 50 && p.activity_width < 400);
        compare(row.width, wide);
        verify(p.list_width < 950);
        tryCompare(p, "activity_width", 440);
        tryCompare(row, "width", p.message_row_width);
        verify(row.width < wide);
        p.activity_open = false;
        compare(row.width, wide);
        verify(p.activity_width > 400);
        tryCompare(p, "activity_width", 0);
        compare(row.width, wide);
    }

    function test_close_button() {
        const p = open_pane(fixture.model([]));
        p.activity_open = true;
        p.running = true;
        verify(findChild(p.activity_panel, "activity_spinner").active);
        mouseClick(p.activity_panel.close_button);
        verify(!p.activity_open);
    }
}
