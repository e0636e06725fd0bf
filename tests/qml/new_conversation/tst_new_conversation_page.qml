import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "NewConversationPage"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    Component {
        id: page_component
        NewConversationPage {
            width: 1000
            height: 800
        }
    }

    property var page: null
    property var calls: []

    function init() {
        harness.reset();
        MainWindow.theme.reduced_motion = true;
        harness.select_language("en");
        calls = [];
        page = createTemporaryObject(page_component, test);
        page.set_workdir.connect(p => calls.push(p));
        waitForRendering(page);
    }

    function find(name) {
        return findChild(page, name);
    }

    function test_typed_path_is_handed_on_untrimmed_data() {
        return [{
                "tag": "Return, empty",
                "text": "",
                "how": "return"
            }, {
                "tag": "keypad Enter, blanks",
                "text": "  ",
                "how": "enter"
            }, {
                "tag": "Use, tilde",
                "text": "~/x",
                "how": "use"
            }, {
                "tag": "Use, blanks around",
                "text": " ~/x ",
                "how": "use"
            }];
    }
    function test_typed_path_is_handed_on_untrimmed(data) {
        const field = find("path_field");
        field.forceActiveFocus();
        field.set_value(data.text);
        if (data.how === "return")
            keyClick(Qt.Key_Return);
        else if (data.how === "enter")
            keyClick(Qt.Key_Enter, Qt.KeypadModifier);
        else
            mouseClick(find("use_button"));
        compare(calls, [data.text]);
        compare(field.text, data.text);
    }

    function test_layout_data() {
        return [{
                "tag": "wide",
                "w": 1000,
                "h": 800,
                "card": 560
            }, {
                "tag": "narrow",
                "w": 500,
                "h": 800,
                "card": 452
            }, {
                "tag": "short",
                "w": 1000,
                "h": 200,
                "card": 560
            }];
    }
    function test_layout(data) {
        page.width = data.w;
        page.height = data.h;
        const card = find("card");
        compare(card.width, data.card);
        const area = find("card_area");
        compare(area.y, Math.max(0, (data.h - card.height) / 2));
        const scroller = find("card_scroller");
        if (data.tag === "short") {
            compare(area.y, 0);
            // The rest of the card is reached by scrolling.
            verify(scroller.interactive);
            compare(scroller.contentHeight, card.height);
        } else {
            verify(!scroller.interactive);
        }
    }

    function test_path_row() {
        compare(find("path_row").height, 42);
        const box = find("path_box");
        const use = find("use_button");
        compare([box.y, box.height], [6, 36]);
        compare([use.y, use.height], [6, 34]);
        compare(use.x, box.x + box.width + 8);
    }

    function test_caption() {
        const caption = find("caption");
        compare(caption.text, "NEW CONVERSATION");
        page.conversation_title = "New conversation";
        compare(caption.text, "New conversation");
    }

    function test_note_grows_card_and_recentres() {
        const card = find("card");
        const area = find("card_area");
        const before = card.height;
        compare(find("folder_note").active, false);
        page.folder_error = "/a/very/long/path/that/does/not/exist/anywhere/on/this/machine/at/all/and/goes/on is not a folder on this computer.";
        waitForRendering(page);
        verify(find("folder_note").active);
        verify(card.height > before + 14);
        compare(area.y, (page.height - card.height) / 2);
        page.folder_error = "";
        compare(find("folder_note").active, false);
        // The column lays itself out again before the next frame.
        tryCompare(card, "height", before);
    }

    function test_reduced_motion_holds_no_clock() {
        const ring = find("ring");
        compare(ring.width, 86);
        compare(ring.opacity, 0.4);
        compare(AnimationClock.running, false);
        MainWindow.theme.reduced_motion = false;
        verify(AnimationClock.holders > 0);
        page.visible = false;
        compare(AnimationClock.holders, 0);
    }

    function test_typed_text_survives_hide_and_show() {
        const field = find("path_field");
        field.set_value("~/work");
        page.folder_error = "~/work is not a folder on this computer.";
        page.visible = false;
        page.visible = true;
        compare(field.text, "~/work");
    }

    function test_recent_folders() {
        compare(find("recent_folders").active, false);
        const long_path = "~/" + "deep/".repeat(40) + "project";
        page.recent_folders = harness.make_model(["path", "title"], [["~", "me"], ["/", "/"], ["~/src/app", "app"], [long_path, "project"]]);
        waitForRendering(page);
        const list = find("recent_folders").item;
        verify(list);
        const entries = [];
        for (let i = 0; i < list.children.length; ++i)
            if (list.children[i].picked !== undefined && list.children[i].visible)
                entries.push(list.children[i]);
        compare(entries.length, 4);
        for (let i = 1; i < 4; ++i)
            compare(entries[i].y - entries[i - 1].y, 38);
        mouseClick(entries[3]);
        compare(calls, [long_path]);
        const name = findChild(entries[3], "recent_folder_name");
        const path = findChild(entries[3], "recent_folder_path");
        compare(name.width, name.implicitWidth);
        verify(path.truncated);
        page.recent_folders = harness.make_model(["path", "title"], []);
        compare(find("recent_folders").active, false);
    }
}
