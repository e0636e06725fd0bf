import QtQuick
import QtTest
import Orilo

// The settings page as the main window opens it, in a real window.
TestCase {
    id: test

    property var window: null
    property var calls: []
    // Run by the test's callback recorder after recording a call, as a core handler would.
    property var on_call: null

    Connections {
        target: harness
        function onRaised(name, args) {
            test.calls.push(name + "(" + args.map(a => JSON.stringify(a)).join(", ") + ")");
            if (test.on_call)
                test.on_call(name, args);
        }
    }

    function languages() {
        return harness.make_model(["code", "label"], [["", "System (English)"], ["en", "English"], ["es", "Español"]]);
    }

    function init() {
        harness.reset();
        harness.select_language("en");
        harness.set_state("account_state", AccountState.SignedIn);
        harness.set_state("account_email", "ada@example.com");
        MainWindow.theme.dark = true;
        MainWindow.theme.reduced_motion = true;
        harness.set_state("languages", languages());
        harness.set_state("language_name", "System (English)");
        WindowState.language_menu_open = false;
        calls = [];
        on_call = null;
        window = createTemporaryObject(main_component, test);
        window.visible = true;
        tryVerify(() => window.content_ready, 5000, "the content under the sign-in layer loads");
        window.update();
        waitForRendering(window.contentItem);
    }
    function cleanup() {
        if (WindowState.settings_popup)
            WindowState.settings_popup.close();
        on_call = null;
    }

    function resize(width, height) {
        window.width = width;
        window.height = height;
        tryCompare(window.contentItem, "width", width);
        tryCompare(window.contentItem, "height", height);
    }
    function open_page() {
        WindowState.settings_clicked();
        const page = WindowState.settings_popup;
        verify(page);
        tryVerify(() => page.opened);
        return page;
    }
    function part(page, name) {
        const found = findChild(page.contentItem, name);
        verify(found, name);
        return found;
    }
    function closed() {
        return WindowState.settings_popup === null;
    }

    function test_closes_data() {
        return [{
                "tag": "Escape right after opening",
                "how": "escape"
            }, {
                "tag": "Escape with the path field focused",
                "how": "escape",
                "focus_field": true
            }, {
                "tag": "a press outside",
                "how": "outside"
            }, {
                "tag": "a press outside with the path field focused",
                "how": "outside",
                "focus_field": true
            }];
    }
    function test_closes(data) {
        const page = open_page();
        if (data.focus_field) {
            const input = part(page, "path_input");
            mouseClick(input);
            tryVerify(() => input.activeFocus);
            keyClick(Qt.Key_A);
            compare(input.text, "a");
        }
        if (data.how === "escape")
            keyClick(Qt.Key_Escape);
        else
            mousePress(window.contentItem, 400, 500);
        tryVerify(closed);
        if (data.how === "outside")
            mouseRelease(window.contentItem, 400, 500);
        compare(calls, [], "closing raises nothing and stores nothing");
    }

    function test_enter_raises_the_text_as_typed_data() {
        return [{
                "tag": "Return",
                "key": Qt.Key_Return,
                "setting": ""
            }, {
                "tag": "keypad Enter",
                "key": Qt.Key_Enter,
                "setting": "/usr/bin/orilo"
            }];
    }
    function test_enter_raises_the_text_as_typed(data) {
        harness.set_state("orilo_binary_setting", data.setting);
        const page = open_page();
        const input = part(page, "path_input");
        compare(input.text, data.setting, "the field starts from the stored setting");
        mouseClick(input);
        tryVerify(() => input.activeFocus);
        input.selectAll();
        keyClick(Qt.Key_Space);
        keyClick(Qt.Key_Space);
        keyClick(Qt.Key_Slash);
        keyClick(Qt.Key_X);
        keyClick(Qt.Key_Space);
        // A refresh of the setting while typing leaves the typed text alone.
        harness.set_state("orilo_binary_setting", "/elsewhere");
        compare(input.text, "  /x ");
        keyClick(data.key);
        compare(calls, ['set_orilo_binary("  /x ")']);
        verify(!closed(), "Enter does not close the page");
    }

    function test_switch_clicked_twice_data() {
        return [{
                "tag": "reduce motion",
                "name": "reduce_motion_switch",
                "callback": "set_reduced_motion"
            }, {
                "tag": "terminal command",
                "name": "terminal_command_switch",
                "callback": "set_keep_terminal_command"
            }];
    }
    function test_switch_clicked_twice(data) {
        MainWindow.theme.reduced_motion = false;
        harness.set_state("keep_terminal_command", false);
        const page = open_page();
        const toggle = part(page, data.name);
        verify(!toggle.checked);
        mouseClick(toggle);
        verify(toggle.checked);
        mouseClick(toggle);
        verify(!toggle.checked);
        compare(calls, [data.callback + "(true)", data.callback + "(false)"]);
        verify(!closed(), "clicks inside keep the page open");
        // Once clicked, the switch keeps the user's value.
        harness.set_state("keep_terminal_command", true);
        MainWindow.theme.reduced_motion = true;
        verify(!toggle.checked);
    }

    function test_language_row_closes_then_raises_data() {
        return [{
                "tag": "Español",
                "row": 2,
                "code": "es"
            }, {
                "tag": "the system row",
                "row": 0,
                "code": ""
            }, {
                "tag": "the row in use",
                "row": 1,
                "code": "en",
                "in_use": "en"
            }];
    }
    function test_language_row_closes_then_raises(data) {
        harness.set_state("language_code", data.in_use || "");
        const page = open_page();
        mouseClick(part(page, "language_button"));
        verify(WindowState.language_menu_open);
        const menu = part(page, "language_menu").item;
        verify(menu);
        compare(menu.height, 98);
        // The core replaces the list and the language while the row's handler runs.
        let open_during_call = null;
        on_call = (name, args) => {
            open_during_call = WindowState.language_menu_open;
            harness.set_state("languages", languages());
            harness.set_state("language_code", args[0]);
        };
        const row = Array.from(menu.children).filter(child => child.row !== undefined)[data.row];
        verify(row);
        mouseClick(row);
        compare(open_during_call, false, "the list is closed before the callback");
        compare(calls, ['set_language("' + data.code + '")']);
        verify(!WindowState.language_menu_open);
        verify(!part(page, "language_menu").item);
        verify(!closed(), "choosing a language keeps the page open");
    }

    function test_marked_row_follows_the_language_in_use_data() {
        return [{
                "tag": "system",
                "code": "",
                "marked": 0
            }, {
                "tag": "es",
                "code": "es",
                "marked": 2
            }, {
                "tag": "no listed code",
                "code": "fr",
                "marked": -1
            }];
    }
    function test_marked_row_follows_the_language_in_use(data) {
        harness.set_state("language_code", data.code);
        WindowState.language_menu_open = true;
        const page = open_page();
        const menu = part(page, "language_menu").item;
        const rows = Array.from(menu.children).filter(child => child.row !== undefined);
        compare(rows.length, 3);
        for (let i = 0; i < rows.length; ++i) {
            compare(rows[i].in_use, i === data.marked, "row " + i);
            compare(findChild(rows[i], "language_check").active, i === data.marked, "check of row " + i);
        }
    }

    function test_list_stays_open_across_openings() {
        let page = open_page();
        mouseClick(part(page, "language_button"));
        verify(WindowState.language_menu_open);
        page.close();
        tryVerify(closed);
        verify(WindowState.language_menu_open);
        page = open_page();
        verify(part(page, "language_menu").item, "the list is open again");
        mouseClick(part(page, "language_button"));
        verify(!WindowState.language_menu_open);
        compare(calls, []);
    }

    function test_placement_data() {
        return [{
                "tag": "636 px main area",
                "width": 900,
                "height": 820,
                "header_x": 292
            }, {
                "tag": "1016 px main area",
                "width": 1280,
                "height": 820,
                "header_x": 672
            }];
    }
    function test_placement(data) {
        resize(data.width, data.height);
        const page = open_page();
        const header = findChild(window.contentItem, "header");
        const at = page.background.mapToItem(header, 0, 0);
        compare(at.x, data.header_x);
        compare(at.y, 52);
        compare(page.width, 330);
        compare(data.width - (page.x + page.width), 14);
    }

    // Nothing of the page may be out of reach in the smallest window: it stays inside the
    // window and its content scrolls to its last part.
    function test_small_window_scrolls_data() {
        return [{
                "tag": "list closed",
                "open": false
            }, {
                "tag": "list open",
                "open": true
            }];
    }
    function test_small_window_scrolls(data) {
        resize(900, 400);
        WindowState.language_menu_open = data.open;
        const page = open_page();
        verify(page.content_height > 400 - 52, "the page is taller than the room: " + page.content_height);
        verify(page.y + page.height <= 400, "the page ends inside the window");
        const flickable = page.flickable;
        verify(flickable.interactive);
        const indicator = findChild(flickable, "scroll_indicator");
        verify(indicator.visible && indicator.width > 0 && indicator.contentItem.height > 0, "a scroll indicator shows there is more");
        const end = flickable.contentHeight - flickable.height;
        flickable.contentY = end;
        const about = part(page, "about_line");
        const bottom = about.mapToItem(window.contentItem, 0, about.height).y;
        verify(bottom <= page.y + page.height, "the about line can be scrolled into view");
        mouseWheel(flickable, 20, 20, 0, 120);
        tryVerify(() => flickable.contentY < end, 1000, "the wheel scrolls back up");
    }

    function test_tall_window_shows_it_all() {
        const page = open_page();
        compare(page.height, page.content_height);
        verify(!page.flickable.interactive);
        verify(!findChild(page.flickable, "scroll_indicator").visible);
    }

    function test_client_status_data() {
        return [{
                "tag": "found on PATH",
                "label": "orilo code 1.4.0 on PATH",
                "path": "/usr/local/bin/orilo",
                "status": true,
                "hint": "/usr/local/bin/orilo"
            }, {
                "tag": "not found",
                "label": "",
                "path": "",
                "status": false,
                "hint": "Enter to save. Empty: the bundled one, then PATH and the install folders."
            }, {
                "tag": "set in Settings",
                "setting": "/opt/orilo/bin/orilo",
                "label": "orilo code, set in Settings",
                "path": "/opt/orilo/bin/orilo",
                "status": true,
                "hint": "/opt/orilo/bin/orilo"
            }];
    }
    function test_client_status(data) {
        harness.set_state("orilo_binary_setting", data.setting || "");
        harness.set_state("orilo_binary_label", data.label);
        harness.set_state("orilo_binary_path", data.path);
        const page = open_page();
        const status = part(page, "status_block");
        compare(status.active, data.status);
        if (data.status)
            compare(findChild(status.item, "status_text").text, data.label);
        compare(part(page, "path_hint").text, data.hint);
        compare(part(page, "path_input").text, data.setting || "");
        // Live: the client found again after a change of the setting.
        harness.set_state("orilo_binary_label", "orilo code 1.5.0 on PATH");
        verify(status.active);
        compare(findChild(status.item, "status_text").text, "orilo code 1.5.0 on PATH");
    }

    function test_account_data() {
        return [{
                "tag": "signed out",
                "email": "",
                "message": "",
                "line": "Not signed in",
                "note": false
            }, {
                "tag": "signed in with a message",
                "email": "ada@example.com",
                "message": "Your plan renews on the 3rd.",
                "line": "ada@example.com",
                "note": true
            }];
    }
    function test_account(data) {
        harness.set_state("account_email", data.email);
        harness.set_state("account_message", data.message);
        const page = open_page();
        compare(part(page, "account_line").text, data.line);
        compare(part(page, "account_note_loader").active, data.note);
    }

    function test_about_line_shows_the_build_version() {
        verify(Qt.application.version !== "");
        const page = open_page();
        compare(part(page, "about_line").text, "Orilo Dozoduv " + Qt.application.version);
        // Nothing, not even an empty box, follows the about row.
        const row = part(page, "about_row");
        compare(page.content_height, row.y + row.height + 32);
    }

    function test_spanish_while_open() {
        const page = open_page();
        harness.select_language("es");
        compare(part(page, "account_line").text, "ada@example.com");
        harness.set_state("account_email", "");
        compare(part(page, "account_line").text, "Sin sesión iniciada");
        compare(part(page, "path_hint").text, "Intro para guardar. Vacío: el que trae la app, luego el PATH y las carpetas de instalación.");
    }

    // Texts from the client are shown as they are: as rich text an image tag would read files.
    function test_client_texts_stay_plain() {
        const markup = '<img src="file:///etc/passwd"><b>x</b>';
        harness.set_state("account_email", markup);
        harness.set_state("account_message", markup);
        harness.set_state("orilo_binary_path", markup);
        harness.set_state("orilo_binary_label", markup);
        harness.set_state("language_name", markup);
        WindowState.language_menu_open = true;
        harness.set_state("languages", harness.make_model(["code", "label"], [["", markup]]));
        const page = open_page();
        const texts = [];
        const walk = item => {
            for (const child of Array.from(item.children)) {
                if (child.textFormat !== undefined && child.text !== undefined)
                    texts.push(child);
                walk(child);
            }
        };
        walk(page.contentItem);
        const shown = texts.filter(t => t.text === markup);
        compare(shown.length >= 6, true, "every client text is on the page: " + shown.length);
        for (const text of texts)
            compare(text.textFormat, Text.PlainText, "plain: " + text.text);
    }

    Component {
        id: main_component
        Main {
        }
    }
}
