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
                "tag": "activity list keeps 102 px clear",
                "list": "activity",
                "visible": 300,
                "content": 1000,
                "y": 802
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
        compare(activity.contentY, 802);
    }

    Component {
        id: main_component

        Main {
        }
    }

    // The main window's trackers with its message list: follow flag set and clear.
    function test_message_list_follows_its_end() {
        const main = createTemporaryObject(main_component, test);
        // The pane lies in the content area, under the 56 px header.
        const pane = main.conversation_pane;
        const list = pane.message_list;
        list.contentHeight = 1000;
        compare(list.height, 820 - 56);
        compare(pane.follow_end, true);
        compare(list.contentY, 236, "following: new content keeps the end in view");
        list.contentY = 0;
        MainWindow.invoke_scroll_to_bottom();
        compare(list.contentY, 236, "following: to the end");
        list.contentY = 40; // the user scrolled up
        pane.follow_end = false;
        MainWindow.invoke_scroll_to_bottom();
        compare(list.contentY, 40, "not following: stays");
        list.contentHeight = 1200;
        compare(list.contentY, 40, "not following: new content does not move it");

        // Another conversation always starts at its end, even when the user had scrolled up.
        MainWindow.selected_id = "c2";
        compare(pane.follow_end, true);
        tryCompare(list, "contentY", 436);
        list.contentHeight = 300; // shorter than the view
        compare(list.contentY, 0);
    }

    function test_composer_functions_reach_the_pane() {
        const main = createTemporaryObject(main_component, test);
        MainWindow.invoke_set_composer_text("first draft");
        compare(main.conversation_pane.composer_text, "first draft");
    }
}
