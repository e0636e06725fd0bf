import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "SidebarRename"
    when: windowShown
    visible: true
    width: 600
    height: 400

    SidebarFixture {
        id: fixture
    }
    Component {
        id: list_component
        ProjectList {
            width: 240
            height: 300
        }
    }
    // Somewhere else to click, and an input that can take the focus.
    MouseArea {
        id: elsewhere
        x: 300
        width: 300
        height: 200
        property int clicks: 0
        onClicked: clicks += 1
    }
    TextInput {
        id: other_input
        x: 300
        y: 250
        width: 200
        height: 30
    }

    property var list: null

    function init() {
        fixture.reset();
        elsewhere.clicks = 0;
    }
    function show(rows) {
        harness.set_state("conversations", fixture.model(rows));
        list = createTemporaryObject(list_component, test);
        waitForRendering(list);
        return list;
    }
    function entry(index) {
        const found = list.itemAtIndex(index);
        verify(found, "entry " + index);
        return found;
    }
    function input_of(row) {
        const found = findChild(row, "rename_input");
        verify(found, "rename input");
        return found;
    }
    function two_rows() {
        return [{
                "id": "p1",
                "title": "Project",
                "kind": ConversationKind.ProjectHeader,
                "count": 1
            }, {
                "id": "c1",
                "title": "Notes",
                "kind": ConversationKind.Conversation
            }];
    }
    function start_rename(id) {
        WindowState.renaming_id = id;
        waitForRendering(list);
    }

    // The editor starts with the whole title selected and the focus.
    function test_start_selects_the_title() {
        show(two_rows());
        start_rename("c1");
        const row = entry(1);
        verify(row.renaming);
        const input = input_of(row);
        verify(input.activeFocus);
        compare(input.text, "Notes");
        compare(input.selectedText, "Notes");
        compare(input.selectionStart, 0);
        compare(input.selectionEnd, 5);
        verify(!findChild(row, "row_title").visible);
        compare(findChild(row, "more_button").width, 0);
        verify(!findChild(row, "row_touch").enabled);
        compare(input.font.weight, Font.Normal);
        start_rename("p1");
        compare(input_of(entry(0)).font.weight, Font.DemiBold);
        verify(!findChild(entry(1), "rename_input"), "one editor at a time");
    }

    // How a rename ends, by the way it is ended and the text typed.
    function test_end_data() {
        return [{
                "tag": "typed text and Enter",
                "id": "c1",
                "type": "X",
                "end": "enter",
                "actions": ['sidebar_rename("c1", "X")']
            }, {
                "tag": "keypad Enter",
                "id": "c1",
                "type": "Y",
                "end": "keypad enter",
                "actions": ['sidebar_rename("c1", "Y")']
            }, {
                "tag": "Escape",
                "id": "c1",
                "type": "X",
                "end": "escape",
                "actions": []
            }, {
                "tag": "unchanged",
                "id": "c1",
                "type": null,
                "end": "enter",
                "actions": []
            }, {
                "tag": "emptied",
                "id": "c1",
                "type": "",
                "end": "enter",
                "actions": []
            }, {
                "tag": "untrimmed",
                "id": "c1",
                "type": " X ",
                "end": "enter",
                "actions": ['sidebar_rename("c1", " X ")']
            }, {
                "tag": "a project",
                "id": "p1",
                "type": "Work",
                "end": "enter",
                "actions": ['sidebar_rename_project("p1", "Work")']
            }, {
                "tag": "focus moved elsewhere",
                "id": "c1",
                "type": "Moved",
                "end": "focus",
                "actions": ['sidebar_rename("c1", "Moved")']
            }, {
                "tag": "click elsewhere",
                "id": "c1",
                "type": "Clicked",
                "end": "click",
                "actions": ['sidebar_rename("c1", "Clicked")']
            }, {
                "tag": "click on another row",
                "id": "c1",
                "type": "Other",
                "end": "row",
                "actions": ['sidebar_rename("c1", "Other")', 'sidebar_toggle_project("p1")']
            }];
    }
    function test_end(data) {
        show(two_rows());
        start_rename(data.id);
        const row = entry(data.id === "p1" ? 0 : 1);
        const input = input_of(row);
        if (data.type !== null) {
            input.selectAll();
            keyClick(Qt.Key_Delete);
            for (const c of data.type)
                keyClick(c);
            compare(input.text, data.type);
        }
        switch (data.end) {
        case "enter":
            keyClick(Qt.Key_Return);
            break;
        case "keypad enter":
            keyClick(Qt.Key_Enter, Qt.KeypadModifier);
            break;
        case "escape":
            keyClick(Qt.Key_Escape);
            break;
        case "focus":
            other_input.forceActiveFocus();
            break;
        case "click":
            mouseClick(elsewhere, 100, 100);
            compare(elsewhere.clicks, 1, "the click still reaches what was clicked");
            break;
        case "row":
            mouseClick(entry(0), 100, 17);
            break;
        }
        wait(0);
        compare(fixture.actions, data.actions);
        compare(WindowState.renaming_id, "");
        verify(!findChild(row, "rename_input"));
        // Nothing more comes once the editor is gone.
        other_input.forceActiveFocus();
        mouseClick(elsewhere, 10, 10);
        wait(0);
        compare(fixture.actions, data.actions);
    }

    // A click inside the editor moves the cursor; it commits nothing.
    function test_click_inside_the_editor() {
        show(two_rows());
        start_rename("c1");
        const input = input_of(entry(1));
        mouseClick(input, 5, 13);
        wait(0);
        compare(fixture.actions, []);
        compare(WindowState.renaming_id, "c1");
    }

    // A rename scrolled out of view and back keeps what was typed, and
    // commits it later.
    function test_scrolled_away_and_back_keeps_the_text() {
        const rows = [];
        for (let i = 0; i < 60; ++i)
            rows.push({
                    "id": "c" + i,
                    "title": "Conversation " + i,
                    "kind": ConversationKind.Conversation
                });
        show(rows);
        start_rename("c1");
        const input = input_of(entry(1));
        input.selectAll();
        for (const c of "Typed")
            keyClick(c);
        list.contentY = list.contentHeight - list.height;
        waitForRendering(list);
        wait(0);
        verify(!list.itemAtIndex(1), "the row left the view");
        compare(fixture.actions, []);
        compare(WindowState.renaming_id, "c1");
        list.contentY = 0;
        waitForRendering(list);
        const back = input_of(entry(1));
        compare(back.text, "Typed");
        verify(back.activeFocus);
        keyClick(Qt.Key_Return);
        compare(fixture.actions, ['sidebar_rename("c1", "Typed")']);
        compare(WindowState.renaming_id, "");
    }

    // A row that goes for good while renaming (its project collapsed) ends
    // the rename with what was typed; the editor does not come back.
    function test_row_removed_while_renaming() {
        show(two_rows());
        start_rename("c1");
        const input = input_of(entry(1));
        input.selectAll();
        for (const c of "Kept")
            keyClick(c);
        harness.remove_rows(MainWindow.conversations, 1, 1);
        waitForRendering(list);
        wait(0);
        compare(fixture.actions, ['sidebar_rename("c1", "Kept")']);
        compare(WindowState.renaming_id, "");
        harness.insert_rows(MainWindow.conversations, 1, [fixture.row({
                        "id": "c1",
                        "title": "Kept"
                    })]);
        waitForRendering(list);
        verify(!findChild(entry(1), "rename_input"));
    }

    // The menu's target is the row as it was when the menu opened: it stays
    // after the row changes and goes, and closing the menu still works.
    function test_menu_target_is_a_copy() {
        show(two_rows());
        mouseClick(entry(1), 60, 16, Qt.RightButton);
        compare(WindowState.menu_target.title, "Notes");
        harness.set_row(MainWindow.conversations, 1, fixture.row({
                    "id": "c1",
                    "title": "Changed"
                }));
        compare(WindowState.menu_target.title, "Notes");
        harness.remove_rows(MainWindow.conversations, 1, 1);
        waitForRendering(list);
        compare(WindowState.menu_target.id, "c1");
        compare(WindowState.menu_target.title, "Notes");
        WindowState.menu_kind = 1;
        WindowState.close_menu();
        compare(WindowState.menu_kind, 0);
        compare(WindowState.renaming_id, "c1");
    }
}
