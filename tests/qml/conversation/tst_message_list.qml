import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "MessageList"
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

    property var pane: null
    property var list: null

    function init() {
        fixture.reset();
    }
    function open(items) {
        pane = createTemporaryObject(pane_component, test, {
                "items": items
            });
        fixture.record(pane);
        list = pane.message_list;
        pane.conversation_changed();
        tryVerify(() => pane.opened_count >= 0);
        waitForRendering(list);
    }
    function live_entries() {
        let n = 0;
        for (let k = 0; k < list.contentItem.children.length; ++k) {
            const child = list.contentItem.children[k];
            if (child.row !== undefined && child.visible)
                ++n;
        }
        return n;
    }
    function at_end() {
        return Math.abs(list.contentY - list.end_y) < 0.5;
    }
    // The user turns the wheel away from the end, then the list stops distance px above it.
    function user_moves_to(distance) {
        for (let i = 0; i < 3; ++i)
            mouseWheel(list, 200, 200, 0, 120);
        tryVerify(() => !list.moving && !list.flicking);
        list.cancelFlick();
        verify(!pane.follow_end);
        list.contentY = list.end_y - distance;
        list.movementEnded();
    }

    function test_long_conversation_opens_at_its_end() {
        open(fixture.long_model(5000));
        verify(at_end(), "at the end");
        verify(pane.follow_end);
        verify(live_entries() <= 60, live_entries() + " live entries");
        verify(live_entries() > 0);
    }

    function test_refresh_keeps_the_place_data() {
        return [{
                "tag": "not following: the first visible row stays",
                "distance": 3000
            }, {
                "tag": "following: the end stays",
                "distance": 0
            }];
    }
    function test_refresh_keeps_the_place(data) {
        const items = fixture.long_model(500);
        open(items);
        user_moves_to(data.distance);
        const first = list.indexAt(10, list.contentY + 30);
        const y = list.contentY;
        for (let i = 0; i < 500; ++i)
            harness.set_row(items, i, fixture.row({
                        "kind": i % 2,
                        "text": "Row " + i + (i % 3 === 0 ? "\nwith a second line" : "")
                    }));
        list.forceLayout();
        waitForRendering(list);
        if (data.distance === 0) {
            tryVerify(at_end, 1000, "the end stays in view");
        } else {
            compare(list.indexAt(10, list.contentY + 30), first);
            compare(list.contentY, y);
        }
    }

    function test_follow_rule_after_user_movement_data() {
        return [{
                "tag": "end",
                "distance": 0,
                "follow": true
            }, {
                "tag": "40 px above the end",
                "distance": 40,
                "follow": true
            }, {
                "tag": "41 px above the end",
                "distance": 41,
                "follow": false
            }, {
                "tag": "far above",
                "distance": 2000,
                "follow": false
            }];
    }
    function test_follow_rule_after_user_movement(data) {
        const items = fixture.uniform_model(300);
        open(items);
        user_moves_to(data.distance);
        compare(pane.follow_end, data.follow);
        // New rows keep the end in view only while following.
        const before = list.contentY;
        harness.insert_rows(items, 300, [fixture.row({
                        "kind": 1,
                        "text": "a new answer"
                    })]);
        // Lay the new row out now rather than on some later frame.
        list.forceLayout();
        waitForRendering(list);
        if (data.follow)
            tryVerify(at_end, 1000, "the end stays in view");
        else
            compare(list.contentY, before);
    }

    // A long answer streams in while the list follows its end: the blocks made and let go as
    // the view moves never feed the answer's height back into itself.
    function test_streaming_answer_keeps_its_height_out_of_a_loop() {
        failOnWarning(/Binding loop/);
        let text = fixture.long_text(60000);
        const items = harness.make_model(fixture.roles, [fixture.row({
                        "kind": ItemKind.User,
                        "text": "Explain the build log"
                    }), fixture.answer(text, true)]);
        open(items);
        for (let i = 0; i < 100; ++i) {
            text += " delta " + i + " of the answer,";
            harness.set_row(items, 1, fixture.answer(text, true));
            waitForRendering(list);
        }
        verify(at_end(), "the end stays in view");
    }

    // An answer above the last rows grows by thousands of pixels at once while the list
    // follows its end, as a long answer does when its blocks are measured: the list moves with
    // it, and the rows after it stay where they are in view instead of being let go and made
    // again.
    function test_a_row_above_the_end_grows_at_once() {
        const items = harness.make_model(fixture.roles, [fixture.row({
                        "kind": ItemKind.User,
                        "text": "Explain the build log"
                    }), fixture.answer(fixture.long_text(20000), false), fixture.row({
                        "kind": ItemKind.User,
                        "text": "and then?"
                    }), fixture.answer("That is the whole of it.", false)]);
        open(items);
        // The long answer's blocks are measured over the first frames; a loaded machine draws
        // fewer of them before this point.
        const blocks = () => findChild(list.itemAtIndex(1), "block_list");
        tryVerify(() => blocks() && blocks().waiting_count === 0, 20000, "the answer's blocks all came in");
        tryVerify(at_end, 5000, "at the end");
        const last = list.itemAtIndex(3);
        const before = list.itemAtIndex(1).height;
        harness.set_row(items, 1, fixture.answer(fixture.long_text(20000) + "\n\n" + fixture.long_text(20000), false));
        // The list lays the grown row out before its blocks are measured in the next frames.
        list.forceLayout();
        verify(list.itemAtIndex(1).height > before + 2000, "grew from " + before + " to " + list.itemAtIndex(1).height);
        verify(list.itemAtIndex(3) === last, "the last row stayed");
        tryVerify(at_end, 5000, "the end stays in view");
    }

    // An answer with a block of each kind, as the core makes them; some are measured only once
    // made.
    function answer_of_every_block() {
        const markdown = "Here is the **plan**, with `make`.\n\n- read the notes\n- write the summary\n\n## What I found\n\n> The notes are short\n> and up to date.\n\n```python\nprint(\"hello\")\n```\n\n| file | lines |\n|---|---|\n| notes.txt | 1 |\n";
        return fixture.row({
                "kind": ItemKind.Assistant,
                "text": markdown,
                "blocks": harness.answer_blocks(markdown).map(b => ({
                                "kind": b[0],
                                "language": b[1],
                                "styled": b[2],
                                "text": b[3]
                            }))
            });
    }

    // A conversation that fits its view once its rows are made, though the list's estimate of
    // them does not: the answer, measured while the list makes it, moves nothing. Every row is
    // laid out once, right under the one before, and the list stays at its top.
    function test_rows_that_fit_open_in_one_piece_at_the_top() {
        const rows = [fixture.row({
                    "kind": ItemKind.User,
                    "text": "Show me what you can do"
                }), fixture.row({
                    "kind": ItemKind.Thinking,
                    "text": "The user wants every kind of answer."
                }), fixture.row({
                    "kind": ItemKind.Tool,
                    "tool": "bash",
                    "target": "ls",
                    "status": ToolStatus.Done,
                    "output": "notes.txt\n"
                }), fixture.row({
                    "kind": ItemKind.Tool,
                    "tool": "bash",
                    "target": "cat missing.txt",
                    "status": ToolStatus.Failed
                }), fixture.row({
                    "kind": ItemKind.Tool,
                    "tool": "bash",
                    "target": "rm notes.txt",
                    "status": ToolStatus.Denied
                }), answer_of_every_block(), fixture.row({
                    "kind": ItemKind.Notice,
                    "text": "The agent stopped early."
                })];
        // The transcript comes after the pane opened the conversation, as a file read does.
        const items = harness.make_model(fixture.roles, []);
        pane = createTemporaryObject(pane_component, test, {
                "items": items
            });
        pane.height = 1100;
        list = pane.message_list;
        pane.conversation_changed();
        waitForRendering(list);
        harness.reset_rows(items, rows);
        waitForRendering(list);
        let room = 0;
        for (let i = 0; i < list.count; ++i)
            room += list.itemAtIndex(i).height + (i > 0 ? list.spacing : 0);
        verify(room < list.height, "the rows fit: " + room + " px in " + list.height);
        for (let i = 1; i < list.count; ++i) {
            const above = list.itemAtIndex(i - 1);
            compare(list.itemAtIndex(i).y, above.y + above.height + list.spacing, "row " + i + " right under the one before");
        }
        compare(list.contentY, list.originY, "at the top");
    }

    function test_wheel_up_stops_following() {
        open(fixture.long_model(300));
        for (let i = 0; i < 5; ++i)
            mouseWheel(list, 200, 200, 0, 120);
        tryVerify(() => !list.moving);
        verify(!at_end());
        verify(!pane.follow_end);
    }

    function test_keys_data() {
        return [{
                "tag": "Page Down from the top moves 0.9 of the list",
                "rows": 300,
                "from": "top",
                "key": "PageDown",
                "moved": 450,
                "follow": false
            }, {
                "tag": "Page Up from the end",
                "rows": 300,
                "from": "end",
                "key": "PageUp",
                "moved": -450,
                "follow": false
            }, {
                "tag": "Home",
                "rows": 300,
                "from": "end",
                "key": "Home",
                "to": "top",
                "follow": false
            }, {
                "tag": "End",
                "rows": 300,
                "from": "top",
                "key": "End",
                "to": "end",
                "follow": true
            }, {
                "tag": "short content: Page Down stays at the top",
                "rows": 2,
                "from": "top",
                "key": "PageDown",
                "moved": 0,
                "follow": true
            }, {
                "tag": "short content: Home",
                "rows": 2,
                "from": "top",
                "key": "Home",
                "moved": 0,
                "follow": true
            }, {
                "tag": "another key does nothing",
                "rows": 300,
                "from": "end",
                "key": "Tab",
                "moved": 0,
                "follow": true
            }];
    }
    function test_keys(data) {
        open(fixture.long_model(data.rows));
        compare(list.height, 500);
        if (data.from === "top") {
            list.positionViewAtBeginning();
            list.movementEnded();
        }
        const before = list.contentY;
        pane.scroll_list(data.key);
        if (data.to === "top")
            compare(list.contentY, list.originY);
        else if (data.to === "end")
            verify(at_end());
        else
            compare(list.contentY - before, data.moved);
        compare(pane.follow_end, data.follow);
    }

    // A send while scrolled up: the list is at its end and following before the core hears of it.
    function test_send_scrolls_to_the_end_first() {
        open(fixture.long_model(300));
        user_moves_to(5000);
        verify(!pane.follow_end);
        let seen = null;
        pane.send_message.connect(() => seen = {
                    "follow": pane.follow_end,
                    "end": at_end()
                });
        pane.composer.input.forceActiveFocus();
        keyClick(Qt.Key_H);
        keyClick(Qt.Key_I);
        keyClick(Qt.Key_Return);
        compare(fixture.calls, ['send_message("hi")']);
        compare(seen, {
                "follow": true,
                "end": true
            });
    }

    // The core's request after an agent update moves the list only while it follows.
    function test_scroll_to_bottom_only_while_following() {
        open(fixture.long_model(300));
        user_moves_to(1000);
        const y = list.contentY;
        pane.scroll_to_bottom();
        compare(list.contentY, y);
        pane.follow_end = true;
        pane.scroll_to_bottom();
        verify(at_end());
    }

    function test_another_conversation_opens_at_its_end() {
        open(fixture.long_model(300));
        user_moves_to(3000);
        pane.items = fixture.long_model(400);
        pane.conversation_changed();
        verify(pane.follow_end);
        tryVerify(at_end);
        wait(50);
        verify(at_end());
    }

    function test_scrollbar_data() {
        return [{
                "tag": "content that fits: hidden",
                "rows": 3,
                "shown": false,
                "thumb": 0
            }, {
                "tag": "5000 rows: the thumb keeps 36 px",
                "rows": 5000,
                "shown": true,
                "thumb": 36
            }, {
                "tag": "20 rows: a long thumb",
                "rows": 20,
                "shown": true
            }];
    }
    function test_scrollbar(data) {
        open(fixture.uniform_model(data.rows));
        const bar = pane.scrollbar;
        verify(!bar.shown, "following: hidden");
        pane.follow_end = false;
        compare(bar.shown, data.shown);
        if (data.thumb !== undefined)
            compare(bar.thumb_length, data.thumb);
        else
            verify(bar.thumb_length > 36);
        if (data.shown)
            compare(bar.thumb_position + bar.thumb_length, bar.height);
    }

    // A press beside the thumb pages once; the pointer moving on drags nothing.
    function test_scrollbar_press_pages() {
        open(fixture.uniform_model(300));
        pane.follow_end = false;
        list.positionViewAtBeginning();
        const bar = pane.scrollbar;
        const y = list.contentY;
        mousePress(bar, 5, bar.height - 10);
        compare(list.contentY - y, 450);
        mouseMove(bar, 5, bar.height - 100);
        compare(list.contentY - y, 450);
        mouseRelease(bar, 5, bar.height - 100);
        mousePress(bar, 5, 2, Qt.RightButton);
        compare(list.contentY - y, 450, "a right press does nothing");
        mouseRelease(bar, 5, 2, Qt.RightButton);
    }

    // Dragging the thumb past either end stops at the list's top or end; near the end it follows.
    function test_scrollbar_drag() {
        open(fixture.uniform_model(300));
        pane.follow_end = false;
        list.positionViewAtBeginning();
        const bar = pane.scrollbar;
        mousePress(bar, 5, bar.thumb_position + 5);
        mouseMove(bar, 5, bar.height / 2);
        verify(list.contentY > list.originY);
        verify(!pane.follow_end);
        mouseMove(bar, 5, bar.height + 200);
        verify(at_end());
        verify(pane.follow_end);
        mouseRelease(bar, 5, bar.height + 200);
        pane.follow_end = false;
        mousePress(bar, 5, bar.thumb_position + 5);
        mouseMove(bar, 5, -300);
        compare(list.contentY, list.originY);
        mouseRelease(bar, 5, -300);
    }

    // What a delegate must remember lives in the pane, per row, until another conversation opens.
    function test_row_state_and_entrances() {
        const items = fixture.uniform_model(3);
        open(items);
        compare(pane.row_key(0, {
                    "kind": 0,
                    "call_id": ""
                }), "#0");
        compare(pane.row_key(4, {
                    "kind": 3,
                    "call_id": "c7"
                }), "tool:c7");
        // Two requests may name one tool call: their prompts are rows of their own.
        compare(pane.row_key(5, {
                    "kind": 4,
                    "call_id": "c7"
                }), "#5");
        verify(!pane.take_entrance("#0", 0), "a row there at opening plays no entrance");
        harness.insert_rows(items, 3, [fixture.row({
                        "kind": 1,
                        "text": "new"
                    })]);
        verify(pane.take_entrance("#3", 3), "a new row plays it once");
        verify(!pane.take_entrance("#3", 3));
        pane.set_row_state("tool:c7", "expand_override", 1);
        compare(pane.row_state("tool:c7", "expand_override", -1), 1);
        compare(pane.row_state("tool:c8", "expand_override", -1), -1);
        pane.items = fixture.uniform_model(5);
        pane.conversation_changed();
        compare(pane.row_state("tool:c7", "expand_override", -1), -1, "cleared for another conversation");
        verify(!pane.take_entrance("#0", 0), "nothing plays before the new rows are counted");
        tryVerify(() => pane.opened_count === 5);
        verify(!pane.take_entrance("#4", 4));
        verify(pane.take_entrance("#5", 5));
    }
}
