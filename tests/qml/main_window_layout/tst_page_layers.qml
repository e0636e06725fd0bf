import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    property var window: null

    function init() {
        fixture.reset();
        window = createTemporaryObject(main_component, test);
        fixture.show_window(test, window);
    }
    function part(name) {
        const found = findChild(window.contentItem, name);
        verify(found, name);
        return found;
    }
    function shown(name) {
        const layer = part(name);
        return layer.visible && layer.opacity === 1;
    }
    // Which layer is shown for view x selection x working folder. A layer is
    // drawn and takes input only while it and the layers holding it are
    // visible, that is above opacity 0.
    function test_layers_data() {
        const rows = [];
        for (const view of [0, 1, 2, 5]) {
            for (const selected of ["", "c1"]) {
                for (const workdir of [false, true]) {
                    rows.push({
                            "tag": "view " + view + (selected ? ", selected" : ", none") + (workdir ? ", folder" : ", no folder"),
                            "view": view,
                            "selected": selected,
                            "workdir": workdir,
                            "stack": view === 0,
                            "welcome": selected === "",
                            "new_conversation": selected !== "" && !workdir,
                            "pane": selected !== "" && workdir,
                            "usage": view === 2,
                            "board": view === 1
                        });
                }
            }
        }
        return rows;
    }
    function test_layers(data) {
        MainWindow.view = data.view;
        harness.set_state("selected_id", data.selected);
        harness.set_state("selected_has_workdir", data.workdir);
        compare(shown("conversation_stack"), data.stack);
        compare(part("conversation_stack").x, data.view === 0 ? 0 : -24);
        compare(part("welcome_pane").active, data.welcome);
        compare(part("new_conversation_layer").opacity, data.new_conversation ? 1 : 0);
        compare(part("new_conversation_layer").transform[0].xScale, data.new_conversation ? 1 : 0.94);
        compare(part("new_conversation_layer").visible, data.stack && data.new_conversation);
        compare(part("conversation_pane_layer").opacity, data.pane ? 1 : 0);
        compare(part("conversation_pane_layer").visible, data.stack && data.pane);
        compare(shown("usage_layer"), data.usage);
        compare(shown("board_layer"), data.board);
        const pages = window.pages;
        compare(pages.conversation_pane.y, data.pane ? 0 : 18);
        compare(pages.usage_panel.y, data.usage ? 0 : 18);
        compare(pages.kanban_board.x, data.board ? 0 : 24);
        compare(pages.usage_panel.shown, data.usage);
    }

    function first_touch_area(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            // A MouseArea or a button.
            if (child.pressAndHoldInterval !== undefined || child.pressed !== undefined)
                return child;
            const found = first_touch_area(child);
            if (found)
                return found;
        }
        return null;
    }

    function test_click_reaches_the_page_beneath_a_faded_layer() {
        // The board lies in front of the welcome pane; faded out it lets the
        // click through to the welcome pane's button.
        MainWindow.view = 1;
        MainWindow.view = 0;
        const pages = window.pages;
        compare(pages.childAt(pages.width / 2, pages.height / 2), part("conversation_stack"));
        const button = first_touch_area(part("welcome_pane").item);
        verify(button);
        mouseClick(button);
        compare(fixture.calls, ['new_conversation("")']);
    }

    // A page slid 24 px to the left, as the conversation stack is while it leaves, lies over
    // the sidebar's right edge; the main column cuts it off there, for drawing and for clicks.
    function test_a_sliding_page_leaves_the_sidebar_its_clicks() {
        const stack = part("conversation_stack");
        const probe = createTemporaryQmlObject("import QtQuick; MouseArea { anchors.fill: parent; property int clicks: 0; onClicked: clicks += 1 }", stack);
        stack.x = -24;
        const button = part("add_project_button");
        const at = button.mapToItem(window.contentItem, 21, 13);
        verify(at.x > 264 - 24, "the point lies under the slid page");
        mouseClick(window.contentItem, at.x, at.y);
        verify(WindowState.adding_project);
        compare(probe.clicks, 0);
        mouseClick(window.contentItem, 264 + 100, 300);
        compare(probe.clicks, 1, "inside the column the page still takes clicks");
    }

    function test_page_inputs_follow_the_root_while_hidden() {
        MainWindow.view = 1;
        harness.set_state("selected_id", "c1");
        harness.set_state("selected_has_workdir", true);
        harness.set_state("selected_title", "Fix the build");
        harness.set_state("selected_workdir", "~/src/app");
        const pane = window.pages.conversation_pane;
        verify(!part("conversation_stack").visible);
        compare(pane.title, "Fix the build");
        compare(pane.folder, "~/src/app");
        compare(pane.signed_in, true);
        pane.send_message("hello");
        pane.answer_permission("call-1", 1);
        window.pages.kanban_board.move_card("c1", 2);
        window.pages.kanban_board.save_card("new-card", "T", "D");
        window.pages.usage_panel.refresh_usage();
        window.pages.new_conversation_page.set_workdir("/tmp");
        compare(fixture.calls, ['send_message("hello")', 'answer_permission("call-1", 1)', 'move_card("c1", 2)', 'save_card("new-card", "T", "D")', 'refresh_usage()', 'set_workdir("/tmp")']);
    }

    // An input inside a page that leaves loses the keyboard focus, so keys
    // typed on the page in front do not reach it.
    function test_leaving_layer_keeps_no_keyboard_focus_data() {
        return [{
                "tag": "conversation pane, to the board",
                "page": "conversation_pane",
                "view": 0,
                "workdir": true,
                "leave": () => MainWindow.view = 1
            }, {
                "tag": "conversation pane, folder gone",
                "page": "conversation_pane",
                "view": 0,
                "workdir": true,
                "leave": () => harness.set_state("selected_has_workdir", false)
            }, {
                "tag": "new conversation page, folder chosen",
                "page": "new_conversation_page",
                "view": 0,
                "workdir": false,
                "leave": () => harness.set_state("selected_has_workdir", true)
            }, {
                "tag": "usage panel, to classic",
                "page": "usage_panel",
                "view": 2,
                "workdir": true,
                "leave": () => MainWindow.view = 0
            }, {
                "tag": "board, to the usage panel",
                "page": "kanban_board",
                "view": 1,
                "workdir": true,
                "leave": () => MainWindow.view = 2
            }];
    }
    function test_leaving_layer_keeps_no_keyboard_focus(data) {
        MainWindow.view = data.view;
        harness.set_state("selected_id", "c1");
        harness.set_state("selected_has_workdir", data.workdir);
        const input = createTemporaryQmlObject("import QtQuick; TextInput { width: 200; height: 30 }", window.pages[data.page]);
        input.forceActiveFocus();
        verify(input.activeFocus);
        keyClick(Qt.Key_A);
        data.leave();
        verify(!input.activeFocus);
        keyClick(Qt.Key_B);
        compare(input.text, "a");
    }

    function test_sign_in_layer_blocks_every_state_but_signed_in_data() {
        return [0, 1, 2, 3, 4].map(state => ({
                        "tag": "state " + state,
                        "state": state
                    }));
    }
    function test_sign_in_layer_blocks_every_state_but_signed_in(data) {
        harness.set_state("account_state", data.state);
        const layer = part("sign_in_layer");
        compare(layer.visible, data.state !== 4);
        mouseClick(part("new_conversation_button"));
        mouseClick(part("account_row"), 20, 20);
        compare(fixture.calls, data.state === 4 ? ['new_conversation("")', 'open_site()'] : []);
    }

    function test_sign_in_layer_takes_input_while_fading_out() {
        harness.set_state("account_state", 1);
        MainWindow.theme.reduced_motion = false;
        harness.set_state("account_state", 4);
        const layer = part("sign_in_layer");
        verify(layer.opacity > 0);
        verify(layer.visible);
        mouseClick(part("new_conversation_button"));
        compare(fixture.calls, []);
        tryCompare(layer, "visible", false, 2000);
        mouseClick(part("new_conversation_button"));
        compare(fixture.calls, ['new_conversation("")']);
    }

    function test_sign_in_page_inputs_and_callbacks() {
        harness.set_state("account_state", 2);
        harness.set_state("account_error", "Waiting");
        harness.set_state("sign_in_url", "https://orilo.example/device");
        const page = part("sign_in_layer").sign_in_page;
        compare(page.account_state, 2);
        compare(page.note, "Waiting");
        compare(page.sign_in_address, "https://orilo.example/device");
        compare(page.width, window.width);
        compare(page.height, window.height);
        page.sign_in();
        page.cancel_sign_in();
        page.retry_checks();
        page.open_link("https://orilo.example/device");
        compare(fixture.calls, ['sign_in()', 'cancel_sign_in()', 'retry_checks()', 'open_link("https://orilo.example/device")']);
    }

    function test_no_keyboard_focus_beneath_the_sign_in_layer() {
        WindowState.add_project_clicked();
        const input = part("new_project_input");
        tryVerify(() => input.activeFocus);
        harness.set_state("account_state", 1);
        verify(!input.activeFocus);
        input.forceActiveFocus();
        verify(!input.activeFocus);
    }

    name: "PageLayers"
    when: windowShown

    WindowFixture {
        id: fixture
    }
    Component {
        id: main_component
        Main {
        }
    }
}
