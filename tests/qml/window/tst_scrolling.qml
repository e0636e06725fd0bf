import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "Scrolling"

    function cleanup() {
        harness.reset();
    }

    function test_end_offsets_data() {
        return [{
                "tag": "message list longer than its view",
                "list": "message",
                "visible": 300,
                "content": 1000,
                "y": 700
            }, {
                "tag": "message list shorter than its view",
                "list": "message",
                "visible": 300,
                "content": 200,
                "y": 0
            }, {
                "tag": "message list just fits",
                "list": "message",
                "visible": 300,
                "content": 300,
                "y": 0
            }, {
                "tag": "message list, no height",
                "list": "message",
                "visible": NaN,
                "content": 200,
                "y": 0
            }, {
                "tag": "activity list ends at its last pixel row",
                "list": "activity",
                "visible": 300,
                "content": 1000,
                "y": 700
            }, {
                "tag": "activity list shorter",
                "list": "activity",
                "visible": 300,
                "content": 150,
                "y": 0
            }, {
                "tag": "activity list, no content height",
                "list": "activity",
                "visible": 300,
                "content": NaN,
                "y": 0
            }];
    }

    function test_end_offsets(data) {
        const y = data.list === "message" ? Scrolling.message_end_y(data.visible, data.content) : Scrolling.activity_end_y(data.visible, data.content);
        compare(y, data.y);
    }

    Flickable {
        id: activity

        width: 200
        height: 300
        contentHeight: 1000
    }

    function test_activity_list_scrolls_to_its_end() {
        Scrolling.scroll_activity_list_to_end(activity);
        compare(activity.contentY, 700);
        compare(Scrolling.end_y(activity), 700);
    }

    Component {
        id: list_component

        ListView {
            width: 200
            height: 300
            delegate: Rectangle {
                required property int index
                width: 200
                // Uneven rows, so the list's own estimate of its height is off until laid out.
                height: 20 + (index % 7) * 13
            }
        }
    }

    function test_list_view_scrolls_to_its_end_data() {
        return [{
                "tag": "long list",
                "rows": 400
            }, {
                "tag": "a little longer than the view",
                "rows": 12
            }, {
                "tag": "shorter than the view",
                "rows": 3
            }, {
                "tag": "empty",
                "rows": 0
            }];
    }

    function test_list_view_scrolls_to_its_end(data) {
        const list = createTemporaryObject(list_component, test, {
                "model": data.rows
            });
        Scrolling.scroll_to_end(list);
        compare(list.contentY, Scrolling.end_y(list));
        if (data.rows === 0)
            return;
        const last = list.itemAtIndex(data.rows - 1);
        verify(last, "the last row is laid out");
        const bottom = last.y + last.height;
        if (bottom > list.height)
            compare(bottom, list.contentY + list.height, "the last row ends at the bottom of the view");
        else
            compare(list.contentY, list.originY, "a short list stays at its top");
    }

    Component {
        id: main_component

        Main {
        }
    }

    function message_rows(n) {
        const rows = [];
        for (let i = 0; i < n; ++i)
            rows.push({
                    "text": "Row " + i
                });
        return harness.make_rows("item", rows);
    }

    // The main window's trackers with its message list: follow flag set and clear.
    function test_message_list_follows_its_end() {
        harness.set_state("account_state", 4);
        harness.set_state("selected_id", "c1");
        harness.set_state("selected_has_workdir", true);
        const main = createTemporaryObject(main_component, test);
        main.visible = true;
        tryVerify(() => main.content_ready, 5000, "the content under the sign-in layer loads");
        // The pane lies in the content area, under the 56 px header; the list under the
        // pane's 62 px header and over the composer.
        const pane = main.conversation_pane;
        const list = pane.message_list;
        const end = () => list.originY + Math.max(0, list.contentHeight - list.height);
        compare(list.height, 820 - 56 - 62 - pane.composer_block_height);
        const items = message_rows(100);
        harness.set_state("items", items);
        compare(pane.follow_end, true);
        tryVerify(() => list.contentY === end() && list.contentY > 0, 1000, "following: new content keeps the end in view");
        pane.follow_end = false;
        list.contentY = list.originY + 40; // the user scrolled up
        list.movementEnded();
        compare(pane.follow_end, false);
        MainWindow.invoke_scroll_to_bottom();
        compare(list.contentY, list.originY + 40, "not following: stays");
        harness.insert_rows(items, 100, [harness.row("item", {
                        "kind": 1,
                        "text": "more"
                    })]);
        wait(0);
        compare(list.contentY, list.originY + 40, "not following: new content does not move it");
        pane.follow_end = true;
        MainWindow.invoke_scroll_to_bottom();
        compare(list.contentY, end(), "following: to the end");

        // Another conversation always starts at its end, even when the user had scrolled up.
        pane.follow_end = false;
        list.contentY = list.originY;
        harness.set_state("selected_id", "c2");
        harness.set_state("items", message_rows(150));
        compare(pane.follow_end, true);
        tryVerify(() => list.contentY === end() && list.contentY > 0, 1000);
        harness.set_state("items", message_rows(3)); // shorter than the view
        tryCompare(list, "contentY", list.originY);
    }

    // The core selects the conversation at start-up, before the window's content has loaded.
    function test_a_conversation_selected_before_the_content_loads_starts_at_its_end() {
        harness.set_state("account_state", 4);
        harness.set_state("selected_id", "c1");
        harness.set_state("selected_has_workdir", true);
        harness.set_state("items", message_rows(100));
        const main = createTemporaryObject(main_component, test);
        main.visible = true;
        verify(!main.content_ready);
        tryVerify(() => main.content_ready, 5000, "the content under the sign-in layer loads");
        const list = main.conversation_pane.message_list;
        tryVerify(() => list.contentY === list.originY + list.contentHeight - list.height && list.contentY > 0, 1000);
    }

    function test_composer_functions_reach_the_pane() {
        const main = createTemporaryObject(main_component, test);
        // Given before the content is there, the text waits for it.
        MainWindow.invoke_set_composer_text("first draft");
        tryVerify(() => main.content_ready, 5000, "the content under the sign-in layer loads");
        compare(main.conversation_pane.composer.text, "first draft");
        MainWindow.invoke_set_composer_text("second draft");
        compare(main.conversation_pane.composer.text, "second draft");
    }
}
