import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "ToolCallEntry"
    when: windowShown
    visible: true
    width: 760
    height: 600

    readonly property var roles: ["kind", "status", "tool", "target", "output", "call_id"]

    Component {
        id: host_component

        Item {
            property var rows: null
            readonly property var model: rows
            property var entry: null
            readonly property alias list: list
            width: test.width
            height: test.height

            ListView {
                id: list

                anchors.fill: parent
                model: parent.rows
                delegate: ToolCallEntry {
                    id: tool_call
                    required property var model
                    width: 640
                    row: ItemRow {
                        source: tool_call.model
                    }
                }
            }
        }
    }

    function init() {
        harness.reset();
        MainWindow.theme.reduced_motion = true;
        harness.select_language("en");
    }
    function cleanup() {
        harness.select_language("en");
    }

    function row(fields) {
        return [3, fields.status === undefined ? 0 : fields.status, fields.tool === undefined ? "bash" : fields.tool, fields.target === undefined ? "ls -la" : fields.target, fields.output === undefined ? "" : fields.output, "call-1"];
    }

    function make(fields) {
        const model = harness.make_model(roles, [row(fields)]);
        const host = createTemporaryObject(host_component, test, {
                "rows": model
            });
        tryVerify(() => host.list.itemAtIndex(0) !== null);
        host.entry = host.list.itemAtIndex(0);
        return host;
    }

    function part(entry, name) {
        const found = findChild(entry, name);
        verify(found, name);
        return found;
    }

    function shown_slots(entry) {
        const names = ["waiting_slot", "spinner_slot", "done_slot", "failed_slot", "denied_slot", "chevron_slot"];
        return names.filter(name => part(entry, name).active);
    }

    function lines(count) {
        const out = [];
        for (let i = 1; i <= count; ++i)
            out.push("line " + i);
        return out.join("\n");
    }

    // Each status shows its one mark; the chevron only with output or while running.
    function test_marks_by_status_data() {
        return [{
                "tag": "pending",
                "status": 0,
                "output": "",
                "slots": ["waiting_slot"]
            }, {
                "tag": "pending with output",
                "status": 0,
                "output": "x",
                "slots": ["waiting_slot", "chevron_slot"]
            }, {
                "tag": "running",
                "status": 1,
                "output": "",
                "slots": ["spinner_slot", "chevron_slot"]
            }, {
                "tag": "done",
                "status": 2,
                "output": "",
                "slots": ["done_slot"]
            }, {
                "tag": "done with output",
                "status": 2,
                "output": "ok",
                "slots": ["done_slot", "chevron_slot"]
            }, {
                "tag": "failed",
                "status": 3,
                "output": "",
                "slots": ["failed_slot"]
            }, {
                "tag": "denied",
                "status": 4,
                "output": "",
                "slots": ["denied_slot"]
            }, {
                "tag": "unknown status",
                "status": 7,
                "output": "",
                "slots": []
            }];
    }
    function test_marks_by_status(data) {
        const host = make({
                "status": data.status,
                "output": data.output
            });
        compare(shown_slots(host.entry), data.slots);
    }

    function test_pending_without_output_ignores_clicks() {
        const host = make({
                "status": 0
            });
        const entry = host.entry;
        const area = part(entry, "tool_header_area");
        compare(area.cursorShape, Qt.ArrowCursor);
        mouseClick(area);
        compare(entry.expand_override, -1);
        compare(entry.output_height, 0);
        compare(entry.height, 38);
    }

    function test_running_without_output_shows_the_placeholder() {
        const host = make({
                "status": 1
            });
        const entry = host.entry;
        verify(entry.expanded);
        const text = part(entry, "output_view").item.text_item;
        compare(text.text, "No output yet. Some programs only print when they finish.");
        compare(Qt.colorEqual(text.color, Theme.text_muted), true);
        compare(entry.output_height, text.implicitHeight + 28);
        compare(part(entry, "tool_card").border.color, Theme.peach);
    }

    // Without a choice the area follows the run; a choice holds through the end of the run.
    function test_open_follows_the_run_unless_chosen_data() {
        return [{
                "tag": "no choice",
                "clicks": 0,
                "open_while_running": true,
                "open_after": false
            }, {
                "tag": "closed by the user",
                "clicks": 1,
                "open_while_running": false,
                "open_after": false
            }, {
                "tag": "closed, then opened again",
                "clicks": 2,
                "open_while_running": true,
                "open_after": true
            }];
    }
    function test_open_follows_the_run_unless_chosen(data) {
        const host = make({
                "status": 1,
                "output": "building"
            });
        const entry = host.entry;
        for (let i = 0; i < data.clicks; ++i)
            mouseClick(part(entry, "tool_header_area"));
        compare(entry.expanded, data.open_while_running);
        harness.set_row(host.model, 0, row({
                    "status": 2,
                    "output": "built"
                }));
        compare(entry.expanded, data.open_after);
        verify(part(entry, "chevron_slot").active);
        compare(entry.output_height > 0, data.open_after);
    }

    function test_long_output_caps_the_area_and_shows_the_end() {
        const host = make({
                "status": 1,
                "output": lines(100)
            });
        const entry = host.entry;
        compare(entry.output_height, 240);
        compare(entry.height, 278);
        const view = part(entry, "output_view").item;
        verify(view.contentHeight > view.height);
        compare(view.contentY, Scrolling.end_y(view));
    }

    // New output keeps the end in view only while the user is at the end.
    function test_new_output_repins_only_at_the_end() {
        const host = make({
                "status": 1,
                "output": lines(100)
            });
        const entry = host.entry;
        const view = part(entry, "output_view").item;
        harness.set_row(host.model, 0, row({
                    "status": 1,
                    "output": lines(110)
                }));
        tryCompare(view, "shown", lines(110));
        compare(view.contentY, Scrolling.end_y(view));
        view.contentY = 0;
        verify(!view.pinned);
        harness.set_row(host.model, 0, row({
                    "status": 1,
                    "output": lines(120)
                }));
        tryCompare(view, "shown", lines(120));
        compare(view.contentY, 0);
        view.contentY = Scrolling.end_y(view);
        verify(view.pinned);
        harness.set_row(host.model, 0, row({
                    "status": 1,
                    "output": lines(130)
                }));
        tryCompare(view, "shown", lines(130));
        compare(view.contentY, Scrolling.end_y(view));
    }

    // Every mark and the chevron sit on the header row's centre line at their own size, open or
    // closed, so none turns or slides out of the header.
    function test_marks_sit_on_the_header_row_data() {
        return [{
                "tag": "pending with output, opened",
                "status": 0,
                "output": "x",
                "clicks": 1
            }, {
                "tag": "running, open",
                "status": 1,
                "output": "",
                "clicks": 0
            }, {
                "tag": "running, closed by the user",
                "status": 1,
                "output": "building",
                "clicks": 1
            }, {
                "tag": "done, closed",
                "status": 2,
                "output": "ok",
                "clicks": 0
            }, {
                "tag": "failed, closed",
                "status": 3,
                "output": "make: *** [all] Error 2",
                "clicks": 0
            }, {
                "tag": "failed, opened",
                "status": 3,
                "output": "make: *** [all] Error 2",
                "clicks": 1
            }, {
                "tag": "denied",
                "status": 4,
                "output": "",
                "clicks": 0
            }];
    }
    function test_marks_sit_on_the_header_row(data) {
        const host = make({
                "status": data.status,
                "output": data.output
            });
        const entry = host.entry;
        for (let i = 0; i < data.clicks; ++i)
            mouseClick(part(entry, "tool_header_area"));
        const card = part(entry, "tool_card");
        const slots = shown_slots(entry);
        verify(slots.length > 0);
        for (const name of slots) {
            const mark = part(entry, name).item;
            verify(mark, name);
            // The chips are texts as high as the row; the others keep their own size.
            if (name !== "waiting_slot" && name !== "denied_slot")
                compare(mark.height, mark.implicitHeight, name + " keeps its own height");
            if (name === "chevron_slot")
                tryCompare(mark, "rotation", entry.expanded ? 180 : 0);
            // Both corners as drawn, after any turn of the mark.
            const a = mark.mapToItem(card, 0, 0);
            const b = mark.mapToItem(card, mark.width, mark.height);
            fuzzyCompare((a.y + b.y) / 2, 19, 0.5, name + " centre");
            verify(Math.min(a.y, b.y) >= 0 && Math.max(a.y, b.y) <= 38, name + " inside the header");
        }
    }

    function test_icon_by_tool_data() {
        const terminal = "M4.5 6.5l5 5-5 5M11.5 17.5h8";
        const pencil = "M4 20h4L19 9l-4-4L4 16zM13 7l4 4";
        const globe = "M12 3a9 9 0 1 0 0.01 0zM3 12h18M12 3c2.5 2.5 3.5 5.5 3.5 9s-1 6.5-3.5 9M12 3c-2.5 2.5-3.5 5.5-3.5 9s1 6.5 3.5 9";
        const magnifier = "M11 4a7 7 0 1 0 0.01 0zM16 16l4.5 4.5";
        const document = "M6 3h8l4 4v14H6zM14 3v4h4";
        return [["bash", terminal], ["pwsh", terminal], ["job_kill", terminal], ["edit", pencil], ["str_replace_editor", pencil], ["write", pencil], ["web_fetch", globe], ["web_search", globe], ["grep", magnifier], ["glob", magnifier], ["Bash", document], ["", document], ["read", document]].map(pair => ({
                        "tag": pair[0] === "" ? "(empty)" : pair[0],
                        "tool": pair[0],
                        "icon": pair[1]
                    }));
    }
    function test_icon_by_tool(data) {
        const host = make({
                "tool": data.tool
            });
        compare(part(host.entry, "tool_icon").icon, data.icon);
    }

    // A long tool name or target never pushes the status mark or the chevron out of the card.
    function test_long_names_stay_inside_the_card_data() {
        return [{
                "tag": "200-character tool name",
                "tool": "mcp__".repeat(40),
                "target": "src/main.cpp"
            }, {
                "tag": "long target",
                "tool": "bash",
                "target": "/very/long/path/".repeat(30)
            }, {
                "tag": "both",
                "tool": "x".repeat(200),
                "target": "y".repeat(300)
            }];
    }
    function test_long_names_stay_inside_the_card(data) {
        const host = make({
                "status": 2,
                "tool": data.tool,
                "target": data.target,
                "output": "done"
            });
        const entry = host.entry;
        const card = part(entry, "tool_card");
        compare(card.width, 640 - 38);
        for (const name of ["done_slot", "chevron_slot"]) {
            const slot = part(entry, name);
            const right = slot.mapToItem(card, slot.width, 0).x;
            verify(slot.width > 0, name);
            verify(right <= card.width - 10 + 0.5, name + " ends at " + right);
        }
        const tool_name = part(entry, "tool_name");
        verify(tool_name.width <= 0.4 * card.width + 0.5);
        compare(tool_name.truncated, data.tool.length > 40);
    }

    function test_output_is_plain_text() {
        const host = make({
                "status": 1,
                "output": "<img src=x onerror=alert(1)><b>bold</b>"
            });
        const text = part(host.entry, "output_view").item.text_item;
        compare(text.textFormat, TextEdit.PlainText);
        compare(text.getText(0, text.length), "<img src=x onerror=alert(1)><b>bold</b>");
    }

    function test_output_refuses_assistive_set_value() {
        const host = make({
                "status": 1,
                "output": "record"
            });
        const view = part(host.entry, "output_view").item;
        const text = view.text_item;
        verify(text.readOnly);
        compare(text.Accessible.readOnly, true);
        verify(!view.set_value("rewritten"));
        compare(text.text, "record");
    }

    function test_closed_entry_holds_no_output_text() {
        const host = make({
                "status": 2,
                "output": lines(50)
            });
        const loader = part(host.entry, "output_view");
        verify(!loader.active);
        compare(loader.item, null);
        mouseClick(part(host.entry, "tool_header_area"));
        verify(loader.item !== null);
        mouseClick(part(host.entry, "tool_header_area"));
        compare(loader.item, null);
    }

    function test_spanish_chips() {
        harness.select_language("es");
        const host = make({
                "status": 0
            });
        compare(part(host.entry, "waiting_slot").item.text, "esperando");
        harness.set_row(host.model, 0, row({
                    "status": 4
                }));
        compare(part(host.entry, "denied_slot").item.text, "denegado");
    }

    // The tool's name and target show what acts unseen in them as marks, and still elide.
    function test_name_and_target_show_their_marks() {
        const host = make({
                "tool": "bash\u200b",
                "target": "ls \u202eetadpu-metsys\u202c"
            });
        const name = part(host.entry, "tool_name");
        const target = part(host.entry, "tool_target");
        compare(name.shown, "bash\u27e8U+200B\u27e9");
        compare(target.shown, "ls \u27e8U+202E\u27e9etadpu-metsys\u27e8U+202C\u27e9");
        compare(target.Accessible.name, target.shown);
        compare(target.textFormat, Text.StyledText);
        verify(target.text.indexOf('<font color="' + Theme.invisible_mark + '">') >= 0, target.text);
        harness.set_row(host.model, 0, row({
                    "target": "\u202e" + "x".repeat(400)
                }));
        verify(target.truncated);
        harness.set_row(host.model, 0, row({
                    "target": "ls -la"
                }));
        compare(target.textFormat, Text.PlainText);
        compare(target.text, "ls -la");
    }
}
