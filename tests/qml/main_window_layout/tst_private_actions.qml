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

    // Every private action: the public callbacks it raises, in order, the
    // view each of them saw, and the view afterwards.
    function test_action_data() {
        return [{
                "tag": "new_conversation_clicked",
                "view": 2,
                "args": [],
                "calls": ['new_conversation("")'],
                "views": [0],
                "after": 0
            }, {
                "tag": "new_conversation_clicked on the board",
                "action": "new_conversation_clicked",
                "view": 1,
                "args": [],
                "calls": ['new_conversation("")'],
                "views": [1],
                "after": 1
            }, {
                "tag": "sidebar_create_project",
                "view": 0,
                "args": ["Docs"],
                "calls": ['create_project("Docs")'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_new_conversation",
                "view": 2,
                "args": ["p1"],
                "calls": ['new_conversation("p1")'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_select from the usage panel",
                "action": "sidebar_select",
                "view": 2,
                "args": ["c1"],
                "calls": ['select_conversation("c1")'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_select on the board",
                "action": "sidebar_select",
                "view": 1,
                "args": ["c1"],
                "calls": ['select_conversation("c1")'],
                "views": [1],
                "after": 1
            }, {
                "tag": "sidebar_toggle_project",
                "view": 2,
                "args": ["p1"],
                "calls": ['toggle_project("p1")'],
                "views": [2],
                "after": 2
            }, {
                "tag": "sidebar_toggle_archived",
                "view": 0,
                "args": [],
                "calls": ['toggle_archived()'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_restore",
                "view": 0,
                "args": ["c2"],
                "calls": ['restore_conversation("c2")'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_rename",
                "view": 0,
                "args": ["c2", "New title"],
                "calls": ['rename_conversation("c2", "New title")'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_rename_project",
                "view": 0,
                "args": ["p1", "Name"],
                "calls": ['rename_project("p1", "Name")'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_archive",
                "view": 0,
                "args": ["c3"],
                "calls": ['archive_conversation("c3")'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_delete",
                "view": 0,
                "args": ["c3"],
                "calls": ['delete_conversation("c3")'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_delete_project keeps its flag true",
                "action": "sidebar_delete_project",
                "view": 0,
                "args": ["p1", true],
                "calls": ['delete_project("p1", true)'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_delete_project keeps its flag false",
                "action": "sidebar_delete_project",
                "view": 0,
                "args": ["p1", false],
                "calls": ['delete_project("p1", false)'],
                "views": [0],
                "after": 0
            }, {
                "tag": "plan_usage_clicked",
                "view": 1,
                "args": [],
                "calls": ['usage_opened()'],
                "views": [2],
                "after": 2
            }, {
                "tag": "plan_usage_clicked while shown",
                "action": "plan_usage_clicked",
                "view": 2,
                "args": [],
                "calls": ['usage_opened()'],
                "views": [2],
                "after": 2
            }, {
                "tag": "view_chosen",
                "view": 0,
                "args": [1],
                "calls": ['set_view(1)'],
                "views": [1],
                "after": 1
            }, {
                "tag": "view_chosen from the usage panel",
                "action": "view_chosen",
                "view": 2,
                "args": [0],
                "calls": ['set_view(0)'],
                "views": [0],
                "after": 0
            }, {
                "tag": "theme_clicked",
                "view": 0,
                "args": [],
                "calls": ['set_dark(false)'],
                "views": [0],
                "after": 0
            }, {
                "tag": "path_hint_closed",
                "view": 0,
                "args": [],
                "calls": ['dismiss_path_hint()'],
                "views": [0],
                "after": 0
            }, {
                "tag": "account_clicked",
                "view": 0,
                "args": [],
                "calls": ['open_site()'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sign_out_clicked",
                "view": 0,
                "args": [],
                "calls": ['sign_out()'],
                "views": [0],
                "after": 0
            }, {
                "tag": "sidebar_sign_out",
                "view": 0,
                "args": [],
                "calls": ['sign_out()'],
                "views": [0],
                "after": 0
            }];
    }
    function test_action(data) {
        MainWindow.view = data.view;
        const action = data.action || data.tag;
        WindowState[action](...data.args);
        compare(fixture.calls, data.calls);
        compare(fixture.views, data.views);
        compare(MainWindow.view, data.after);
    }

    function test_theme_clicked_negates_light() {
        MainWindow.theme.dark = false;
        WindowState.theme_clicked();
        compare(fixture.calls, ['set_dark(true)']);
    }

    function test_settings_clicked_opens_one_page() {
        WindowState.settings_clicked();
        const first = WindowState.settings_popup;
        verify(first);
        verify(first.visible);
        WindowState.settings_clicked();
        const second = WindowState.settings_popup;
        verify(second !== first);
        verify(second.visible);
        compare(fixture.calls, []);
        second.close();
        tryVerify(() => WindowState.settings_popup === null);
    }

    function test_add_project_toggles_and_focuses() {
        const input = part("new_project_input");
        WindowState.add_project_clicked();
        verify(WindowState.adding_project);
        tryVerify(() => input.activeFocus);
        compare(part("new_project_field").height, 40);
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_B);
        compare(input.text, "ab");
        WindowState.add_project_clicked();
        verify(!WindowState.adding_project);
        compare(part("new_project_field").height, 0);
        compare(input.text, "ab");
        WindowState.add_project_clicked();
        tryVerify(() => input.activeFocus);
        compare(input.text, "ab");
        compare(fixture.calls, []);
    }

    function test_closed_entry_takes_no_keys() {
        const input = part("new_project_input");
        mouseClick(part("add_project_button"));
        tryVerify(() => input.activeFocus);
        keyClick(Qt.Key_A);
        mouseClick(part("add_project_button"));
        verify(!input.visible);
        verify(!input.activeFocus);
        keyClick(Qt.Key_B);
        keyClick(Qt.Key_Return);
        compare(input.text, "a");
        compare(fixture.calls, []);
        // Opening it again gives the focus back.
        mouseClick(part("add_project_button"));
        tryVerify(() => input.activeFocus);
    }

    function test_new_project_entry_data() {
        return [{
                "tag": "empty does nothing",
                "typed": "",
                "calls": [],
                "open": true,
                "left": ""
            }, {
                "tag": "spaces are passed on",
                "typed": "  ",
                "calls": ['create_project("  ")'],
                "open": false,
                "left": ""
            }, {
                "tag": "a name as typed",
                "typed": " Docs ",
                "calls": ['create_project(" Docs ")'],
                "open": false,
                "left": ""
            }];
    }
    function test_new_project_entry(data) {
        const input = part("new_project_input");
        mouseClick(part("add_project_button"));
        tryVerify(() => input.activeFocus);
        for (const c of data.typed)
            keyClick(c);
        keyClick(Qt.Key_Return);
        compare(fixture.calls, data.calls);
        compare(WindowState.adding_project, data.open);
        compare(input.text, data.left);
        // Closed by Enter, it takes no more keys: a second Enter creates nothing.
        compare(input.activeFocus, data.open);
        if (!data.open) {
            keyClick(Qt.Key_X);
            keyClick(Qt.Key_Return);
            compare(fixture.calls, data.calls);
        }
    }

    function test_sign_out_button_data() {
        return [{
                "tag": "signed in",
                "state": 4,
                "width": 24,
                "calls": ['sign_out()']
            }, {
                "tag": "signed out",
                "state": 1,
                "width": 0,
                "calls": []
            }];
    }
    function test_sign_out_button(data) {
        harness.set_state("account_state", data.state);
        const button = part("sign_out_button");
        compare(button.width, data.width);
        compare(button.enabled, data.state === 4);
        button.Accessible.pressAction();
        compare(fixture.calls, data.calls);
    }

    function test_sign_out_click_does_not_open_the_site() {
        mouseClick(part("sign_out_button"));
        compare(fixture.calls, ['sign_out()']);
        mouseClick(part("account_row"), 20, 20);
        compare(fixture.calls, ['sign_out()', 'open_site()']);
    }

    function test_clicks_raise_the_actions_data() {
        return [{
                "tag": "new conversation button",
                "part": "new_conversation_button",
                "calls": ['new_conversation("")']
            }, {
                "tag": "theme button",
                "part": "theme_button",
                "calls": ['set_dark(false)']
            }, {
                "tag": "account row",
                "part": "account_row",
                "calls": ['open_site()']
            }];
    }
    function test_clicks_raise_the_actions(data) {
        mouseClick(part(data.part));
        compare(fixture.calls, data.calls);
    }

    function test_press_released_outside_raises_nothing() {
        const button = part("theme_button");
        mousePress(button, 16, 16);
        compare(button.face_scale, 0.88);
        mouseMove(button, 200, 16);
        mouseRelease(button, 200, 16);
        compare(button.face_scale, 1);
        compare(fixture.calls, []);
    }

    function test_hovering_the_account_row_and_its_sign_out_button() {
        const link = part("account_link_icon");
        const sign_out_icon = part("sign_out_icon");
        compare(link.opacity, 0);
        mouseMove(part("account_row"), 60, 20);
        compare(link.opacity, 1);
        compare(sign_out_icon.color, Theme.text_secondary);
        mouseMove(part("sign_out_button"), 12, 12);
        compare(link.opacity, 0);
        compare(sign_out_icon.color, Theme.danger);
    }

    function test_view_switch_options_choose_the_view() {
        const view_switch = part("view_switch");
        mouseClick(view_switch, 3 + 95 + 40, 17);
        compare(fixture.calls, ['set_view(1)']);
        compare(fixture.views, [1]);
        mouseClick(view_switch, 3 + 40, 17);
        compare(fixture.calls, ['set_view(1)', 'set_view(0)']);
        compare(MainWindow.view, 0);
    }

    name: "PrivateActions"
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
