import QtQuick
import QtTest
import Orilo
import "../main_window_layout"

TestCase {
    id: test

    property var window: null

    name: "SidebarMenu"
    when: windowShown

    WindowFixture {
        id: fixture
    }
    MenuFixture {
        id: menu
    }
    Component {
        id: main_component
        Main {
        }
    }

    function init() {
        fixture.reset();
        menu.reset_menu();
        window = createTemporaryObject(main_component, test);
        fixture.show_window(test, window);
    }
    function cleanup() {
        menu.reset_menu();
        harness.select_language("en");
    }

    // Opens the menu for a row and waits until it is shown.
    function open(row, x, y) {
        menu.request_menu(row, x, y);
        tryVerify(() => WindowState.menu_popup !== null && WindowState.menu_popup.opened, 2000, "the menu opens");
        const popup = WindowState.menu_popup;
        compare(popup.parent, window.contentItem, "shown in the window's content item");
        // Clicks reach the card once it has faded in.
        tryCompare(part("menu_layer"), "opacity", 1, 2000);
        tryCompare(popup, "card_scale", 1, 2000);
        return popup;
    }
    function part(name) {
        verify(WindowState.menu_popup, "a menu is open for " + name);
        const found = findChild(WindowState.menu_popup.contentItem, name);
        verify(found, name);
        return found;
    }
    // The names of the menu's visible children, top to bottom.
    function shown_children(item) {
        const names = [];
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (child.visible && child.objectName !== "")
                names.push(child.objectName);
        }
        return names;
    }
    function wait_closed() {
        tryCompare(WindowState, "menu_popup", null, 2000);
    }

    function test_entries_by_target_data() {
        return [{
                "tag": "conversation",
                "row": menu.conversation,
                "entries": ["rename_entry", "archive_entry", "separator", "delete_entry"],
                "menu_height": 103,
                "popup_height": 115
            }, {
                "tag": "archived conversation",
                "row": menu.archived,
                "entries": ["rename_entry", "restore_entry", "separator", "delete_entry"],
                "menu_height": 103,
                "popup_height": 115
            }, {
                "tag": "project",
                "row": menu.project(2),
                "entries": ["rename_entry", "separator", "delete_entry"],
                "menu_height": 69,
                "popup_height": 81
            }, {
                "tag": "General",
                "row": menu.general,
                "entries": ["rename_entry", "separator", "delete_entry", "general_note"],
                "locked": true
            }];
    }
    function test_entries_by_target(data) {
        const popup = open(data.row, 30, 140);
        const row_menu = part("menu_content").item;
        compare(shown_children(row_menu), data.entries);
        compare(popup.width, 240);
        compare(popup.x, WindowState.sidebar_origin.x + 30);
        compare(popup.y, WindowState.sidebar_origin.y + 140);
        if (data.locked) {
            const note = part("general_note");
            compare(note.x, 10);
            compare(note.width, 208);
            compare(note.text, "General is always there: it cannot be renamed or deleted.");
            verify(note.lineCount > 1, "wrapped within 208 px");
            compare(row_menu.height, 69 + 2 + note.height);
            compare(popup.height, row_menu.height + 12);
            for (const name of ["rename_entry", "delete_entry"]) {
                const entry = part(name);
                compare(entry.opacity, 0.45, name + " dimmed");
                mouseMove(entry, 100, 16);
                compare(entry.lit, false, name + " shows no hover");
                const before = menu.snapshot();
                mouseClick(entry);
                entry.Accessible.pressAction();
                compare(menu.snapshot(), before, name + " changes nothing");
                compare(WindowState.menu_popup, popup, "the menu stays open");
            }
            compare(fixture.calls, []);
        } else {
            compare(row_menu.height, data.menu_height);
            compare(popup.height, data.popup_height);
            for (const name of data.entries)
                if (name !== "separator")
                    compare(part(name).opacity, 1, name);
        }
    }

    function test_entries_in_spanish() {
        harness.select_language("es");
        open(menu.conversation);
        compare(part("rename_entry").label, "Renombrar");
        compare(part("archive_entry").label, "Archivar");
        compare(part("delete_entry").label, "Borrar");
        compare(part("delete_entry").Accessible.name, "Borrar");
        menu.reset_menu();
        open(menu.archived);
        compare(part("restore_entry").label, "Restaurar");
        menu.reset_menu();
        open(menu.general);
        compare(part("general_note").text, "General siempre está: no se puede renombrar ni borrar.");
    }

    function test_delete_lights_up_under_the_pointer() {
        open(menu.conversation);
        const entry = part("delete_entry");
        mouseMove(entry, 100, 16);
        compare(findChild(entry, "icon").color, Theme.danger);
        compare(findChild(entry, "label").color, Theme.danger);
        compare(findChild(entry, "fill").color, Theme.accent_soft);
        const rename = part("rename_entry");
        mouseMove(rename, 100, 16);
        compare(findChild(rename, "fill").color, Theme.border);
        compare(findChild(rename, "label").color, Theme.text);
        compare(findChild(entry, "label").color, Theme.text);
    }

    function test_rename_data() {
        return [{
                "tag": "with motion",
                "reduced": false
            }, {
                "tag": "reduced motion",
                "reduced": true
            }];
    }
    function test_rename(data) {
        MainWindow.theme.reduced_motion = data.reduced;
        const popup = open(menu.conversation);
        let closed = 0;
        popup.closed.connect(() => closed += 1);
        mouseClick(part("rename_entry"));
        if (data.reduced) {
            compare(closed, 1, "closed at once");
            compare(WindowState.menu_closing, false);
        } else {
            compare(WindowState.menu_closing, true, "fading out");
            compare(popup.shown, false);
            compare(closed, 0, "not closed before the menu timer's tick");
            tryCompare(WindowState, "menu_closing", false, 2000);
            compare(closed, 1);
        }
        compare(WindowState.menu_popup, null);
        compare(WindowState.renaming_id, "c1");
        compare(WindowState.menu_kind, 0);
        compare(fixture.calls, []);
    }

    function test_archive_and_restore_data() {
        const rows = [];
        for (const way of ["click", "accessible press"])
            for (const reduced of [false, true]) {
                rows.push({
                        "tag": "archive by " + way + (reduced ? ", reduced motion" : ""),
                        "row": menu.conversation,
                        "entry": "archive_entry",
                        "way": way,
                        "reduced": reduced,
                        "calls": ['archive_conversation("c1")']
                    });
                rows.push({
                        "tag": "restore by " + way + (reduced ? ", reduced motion" : ""),
                        "row": menu.archived,
                        "entry": "restore_entry",
                        "way": way,
                        "reduced": reduced,
                        "calls": ['restore_conversation("c2")']
                    });
            }
        return rows;
    }
    function test_archive_and_restore(data) {
        MainWindow.theme.reduced_motion = data.reduced;
        WindowState.renaming_id = "earlier";
        const popup = open(data.row);
        let closed = 0;
        popup.closed.connect(() => closed += 1);
        const entry = part(data.entry);
        compare(entry.Accessible.role, Accessible.Button);
        if (data.way === "click")
            mouseClick(entry);
        else
            entry.Accessible.pressAction();
        compare(fixture.calls, data.calls);
        compare(WindowState.menu_kind, 0);
        if (data.reduced)
            compare(closed, 1, "closed at once");
        else
            compare(WindowState.menu_closing, true);
        wait_closed();
        compare(closed, 1);
        compare(fixture.calls, data.calls, "raised once");
        compare(WindowState.renaming_id, "earlier", "no rename follows");
    }

    function test_delete_confirmation_data() {
        const rows = [];
        for (const language of ["en", "es"]) {
            const es = language === "es";
            rows.push({
                    "tag": "conversation, " + language,
                    "language": language,
                    "row": menu.conversation,
                    "question": es ? "¿Borrar “Notes”?" : "Delete “Notes”?",
                    "note": es ? "Sus mensajes también se borran. No se puede deshacer." : "Its messages go too. This cannot be undone.",
                    "calls": ['delete_conversation("c1")']
                });
            rows.push({
                    "tag": "archived conversation, " + language,
                    "language": language,
                    "row": menu.archived,
                    "question": es ? "¿Borrar “Old notes”?" : "Delete “Old notes”?",
                    "note": es ? "Sus mensajes también se borran. No se puede deshacer." : "Its messages go too. This cannot be undone.",
                    "calls": ['delete_conversation("c2")']
                });
            rows.push({
                    "tag": "empty project, " + language,
                    "language": language,
                    "row": menu.project(0),
                    "question": es ? "¿Borrar el proyecto “Work”?" : "Delete the project “Work”?",
                    "calls": ['delete_project("p1", false)']
                });
            for (const members of [1, 3])
                for (const chip of ["keep_chip", "delete_chip"]) {
                    const singular = members === 1;
                    rows.push({
                            "tag": "project of " + members + ", " + chip + ", " + language,
                            "language": language,
                            "row": menu.project(members),
                            "question": es ? "¿Borrar el proyecto “Work”?" : "Delete the project “Work”?",
                            "note": es ? (singular ? "Tiene 1 conversación. ¿La mantienes en General o la borras también?" : "Tiene 3 conversaciones. ¿Las mantienes en General o las borras también?") : (singular ? "It has 1 conversation. Keep it in General, or delete it too?" : "It has 3 conversations. Keep them in General, or delete them too?"),
                            "chip": chip,
                            "labels": es ? ["Mantener en General", "Borrarlas también"] : ["Keep in General", "Delete them too"],
                            "warning": chip === "delete_chip" ? (es ? "Sus mensajes también se borran." : "Their messages go too.") : "",
                            "calls": ['delete_project("p1", ' + (chip === "delete_chip") + ')']
                        });
                }
        }
        return rows;
    }
    function test_delete_confirmation(data) {
        harness.select_language(data.language);
        MainWindow.theme.reduced_motion = false;
        const popup = open(data.row);
        mouseClick(part("delete_entry"));
        compare(WindowState.menu_confirming, true);
        compare(WindowState.menu_popup, popup, "the same popup");
        const confirm = part("menu_content").item as DeleteConfirmPopup;
        verify(confirm, "the confirmation replaces the row menu");
        compare(part("question").text, data.question);
        compare(part("messages_note").visible, data.note !== undefined);
        if (data.note !== undefined)
            compare(part("messages_note").text, data.note);
        compare(part("project_choice").visible, data.chip !== undefined);
        const warning = part("deletion_note");
        if (data.chip !== undefined) {
            compare(part("keep_chip").label, data.labels[0]);
            compare(part("delete_chip").label, data.labels[1]);
            compare(findChild(part("keep_chip"), "KeepChoiceIcon").visible, true, "Keep in General first");
            compare(findChild(part("delete_chip"), "DeleteChoiceIcon").visible, false);
            mouseClick(part(data.chip));
            compare(WindowState.menu_delete_conversations, data.chip === "delete_chip");
            compare(warning.text, data.warning);
            // The Spanish warning takes two lines: the answers stay at the row's top.
            if (data.language === "es" && data.chip === "delete_chip")
                verify(part("answer_row").height > 22, "the warning wraps");
            compare(part("delete_button").y, 0);
            compare(part("keep_button").y, 0);
        } else {
            compare(warning.text, "");
        }
        compare(part("delete_button").Accessible.name, data.language === "es" ? "Borrar" : "Delete");
        compare(part("keep_button").Accessible.name, data.language === "es" ? "Mantener" : "Keep");
        compare(popup.height, confirm.height + 12, "the card holds the confirmation");
        compare(fixture.calls, []);
        mouseClick(part("delete_button"));
        compare(fixture.calls, data.calls);
        compare(WindowState.menu_kind, 0);
        compare(WindowState.menu_closing, true);
        wait_closed();
        compare(fixture.calls, data.calls, "raised once");
    }

    function test_the_chips_lie_inside_the_card_data() {
        const rows = [];
        for (const language of ["en", "es"])
            for (const chip of ["keep_chip", "delete_chip"])
                rows.push({
                        "tag": chip + ", " + language,
                        "language": language,
                        "chip": chip
                    });
        return rows;
    }
    function test_the_chips_lie_inside_the_card(data) {
        harness.select_language(data.language);
        const popup = open(menu.project(3));
        mouseClick(part("delete_entry"));
        mouseClick(part(data.chip));
        compare(WindowState.menu_delete_conversations, data.chip === "delete_chip");
        const card = part("menu_card");
        const choice = part("project_choice");
        const keep = part("keep_chip");
        const chips = [keep, part("delete_chip")];
        // The confirmation's text column, which the question fills.
        const question = part("question");
        const left = question.mapToItem(card, 0, 0).x;
        const right = left + question.width;
        function check_inside(when) {
            for (const chip of chips) {
                const box = chip.mapToItem(card, 0, 0, chip.width, chip.height);
                verify(box.x >= left && box.x + box.width <= right, chip.objectName + " " + when + ": from " + box.x + " to " + (box.x + box.width) + ", the column from " + left + " to " + right);
                verify(box.y >= 0 && box.y + box.height <= card.height, chip.objectName + " inside the card's height " + when);
                const label = findChild(chip, "label");
                verify(label.x >= 6 && label.x + label.implicitWidth <= chip.width - 6, chip.objectName + "'s label whole inside its pill " + when);
            }
        }
        check_inside("at first");
        const lines = chips.map(c => c.mapToItem(card, 0, 0).y);
        if (lines[0] !== lines[1])
            verify(lines[1] >= lines[0] + keep.height, "a second line under the first");
        // The row under the chips starts below them.
        const answers = part("answer_row").mapToItem(card, 0, 0);
        verify(answers.y >= choice.mapToItem(card, 0, choice.height).y, "the answers below the chips");
        compare(popup.height, part("menu_content").item.height + 12, "the card holds the confirmation");
        // Choosing the other chip keeps them on their lines, still inside.
        const height = popup.height;
        mouseClick(part(data.chip === "keep_chip" ? "delete_chip" : "keep_chip"));
        compare(chips.map(c => c.mapToItem(card, 0, 0).y), lines, "the same lines");
        compare(popup.height, height);
        check_inside("after the other choice");
    }

    function test_keep_goes_back_to_the_menu_with_the_choice_kept() {
        const popup = open(menu.project(3));
        const y = popup.y;
        mouseClick(part("delete_entry"));
        mouseClick(part("delete_chip"));
        mouseClick(part("keep_button"));
        compare(WindowState.menu_confirming, false);
        compare(WindowState.menu_popup, popup, "still open");
        compare(popup.y, y, "in the same place");
        compare(popup.height, 81);
        verify(part("menu_content").item as RowMenu, "the row menu is back");
        compare(WindowState.menu_delete_conversations, true, "the choice survives");
        mouseClick(part("delete_entry"));
        compare(findChild(part("delete_chip"), "DeleteChoiceIcon").visible, true);
        compare(part("deletion_note").text, "Their messages go too.");
        compare(fixture.calls, []);

        // A new opening starts on the row menu with Keep in General.
        menu.request_menu(menu.project(3));
        tryVerify(() => WindowState.menu_popup !== null && WindowState.menu_popup !== popup && WindowState.menu_popup.opened, 2000);
        verify(part("menu_content").item as RowMenu);
        mouseClick(part("delete_entry"));
        compare(findChild(part("keep_chip"), "KeepChoiceIcon").visible, true);
        compare(part("deletion_note").text, "");
        mouseClick(part("delete_button"));
        compare(fixture.calls, ['delete_project("p1", false)']);
    }

    function test_the_confirmation_shows_a_typed_title_as_typed() {
        open(menu.project(0, "Cost $$ $& $` $'"));
        mouseClick(part("delete_entry"));
        compare(part("question").text, "Delete the project “Cost $$ $& $` $'”?");
    }

    function test_confirm_buttons_scale() {
        MainWindow.theme.reduced_motion = true;
        open(menu.conversation);
        mouseClick(part("delete_entry"));
        const button = part("keep_button");
        compare(button.face.scale, 1);
        mouseMove(button, 11, 11);
        compare(button.face.scale, 1.1, "grows under the pointer");
        mousePress(button, 11, 11);
        compare(button.face.scale, 0.85, "shrinks while pressed");
        mouseRelease(button, 11, 11);
        compare(WindowState.menu_confirming, false, "the release is Keep's click");
    }

    function test_a_second_request_replaces_the_open_menu_data() {
        return [{
                "tag": "right press on another row",
                "press": true
            }, {
                "tag": "More of another row",
                "press": false
            }];
    }
    function test_a_second_request_replaces_the_open_menu(data) {
        MainWindow.theme.reduced_motion = false;
        const first = open(menu.conversation, 30, 100);
        let first_closed = 0;
        first.closed.connect(() => first_closed += 1);
        mouseClick(part("delete_entry"));
        if (data.press) {
            // The press that closes the menu goes on to the row beneath, which asks again.
            mousePress(window.contentItem, 120, 300, Qt.RightButton);
            compare(first_closed, 1, "the outside press closes the first menu at once");
            mouseRelease(window.contentItem, 120, 300, Qt.RightButton);
        }
        menu.request_menu(menu.archived, 30, 300);
        tryVerify(() => WindowState.menu_popup !== null && WindowState.menu_popup !== first && WindowState.menu_popup.opened, 2000);
        compare(first_closed, 1, "one menu alive");
        compare(WindowState.menu_target.id, "c2");
        compare(WindowState.menu_popup.y, WindowState.sidebar_origin.y + 300);
        verify(part("menu_content").item as RowMenu, "the new menu starts on its entries");
        tryCompare(part("menu_layer"), "opacity", 1, 2000, "the new menu fades in");
        verify(part("restore_entry").visible);
        compare(fixture.calls, []);
    }

    function test_escape_and_outside_click_close_at_once_data() {
        return [{
                "tag": "Escape",
                "escape": true
            }, {
                "tag": "outside click",
                "escape": false
            }];
    }
    function test_escape_and_outside_click_close_at_once(data) {
        MainWindow.theme.reduced_motion = false;
        const popup = open(menu.project(2));
        mouseClick(part("delete_entry"));
        mouseClick(part("delete_chip"));
        let closed = 0;
        popup.closed.connect(() => closed += 1);
        const before = menu.snapshot();
        if (data.escape)
            keyClick(Qt.Key_Escape);
        else
            mouseClick(window.contentItem, 800, 400);
        compare(closed, 1, "closed at once");
        compare(menu.snapshot(), before, "WindowState unchanged");
        wait_closed();
        compare(fixture.calls, []);
        // The next opening starts afresh.
        open(menu.project(2));
        verify(part("menu_content").item as RowMenu);
        compare(WindowState.menu_delete_conversations, false);
    }

    function test_clicks_during_the_fade_raise_one_callback_data() {
        return [{
                "tag": "clicks",
                "press": false
            }, {
                "tag": "accessible presses",
                "press": true
            }];
    }
    function test_clicks_during_the_fade_raise_one_callback(data) {
        MainWindow.theme.reduced_motion = false;
        open(menu.project(3));
        mouseClick(part("delete_entry"));
        mouseClick(part("delete_chip"));
        const button = part("delete_button");
        const keep = part("keep_button");
        mouseClick(button);
        compare(WindowState.menu_closing, true);
        if (data.press) {
            button.Accessible.pressAction();
            keep.Accessible.pressAction();
        } else {
            mouseClick(button);
            mouseClick(keep);
        }
        compare(fixture.calls, ['delete_project("p1", true)']);
        compare(WindowState.menu_confirming, true, "Keep took no click");
        wait_closed();
        compare(fixture.calls, ['delete_project("p1", true)']);
    }

    function test_leaving_the_signed_in_state_closes_the_menu() {
        const popup = open(menu.conversation);
        let closed = 0;
        popup.closed.connect(() => closed += 1);
        harness.set_state("account_state", AccountState.SignedOut);
        compare(closed, 1);
        wait_closed();
        // No menu opens over the sign-in page.
        menu.request_menu(menu.conversation);
        wait(0);
        wait(0);
        compare(WindowState.menu_popup, null);
    }

    function test_a_tall_confirmation_stays_inside_the_window() {
        window.height = 600;
        tryCompare(WindowState, "window_height", 600);
        const name = "A project with a very long name that wraps over several lines of the question, and then goes on for a few more words";
        const popup = open(menu.project(3, name), 30, 500);
        compare(WindowState.menu_y, 410);
        compare(popup.y, WindowState.sidebar_origin.y + 410, "the row menu opens at the clamp");
        mouseClick(part("delete_entry"));
        verify(part("question").lineCount > 3);
        verify(popup.height > 190, "taller than the clamp allows for");
        verify(popup.y >= 0);
        verify(popup.y + popup.height <= 600, "inside the window: " + popup.y + " + " + popup.height);
    }
}
