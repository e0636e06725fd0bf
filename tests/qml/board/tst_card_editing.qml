import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "BoardCardEditing"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    BoardFixture {
        id: fixture
    }
    Component {
        id: board_component
        BoardUnderTest {
        }
    }

    property KanbanBoard board: null

    function card_item(id) {
        for (let i = 0; i < board.card_repeater.count; ++i) {
            const item = board.card_at(i);
            if (item && item.card_id === id)
                return item;
        }
        return null;
    }
    function editor_of(card) {
        return card.editor_loader.item as DetailsEditor;
    }
    function make_board(b) {
        fixture.show(b);
        board = createTemporaryObject(board_component, test) as KanbanBoard;
        waitForRendering(board);
        fixture.clear();
    }
    function form_row(extra) {
        return fixture.card(Object.assign({
                    "id": "new-card",
                    "title": "",
                    "editing": true,
                    "height": 176
                }, extra || {}));
    }
    function open_form() {
        make_board({
                "cards": [{
                        "id": "c1",
                        "y": 46
                    }]
            });
        harness.insert_rows(MainWindow.cards, 0, [form_row()]);
        const card = card_item("new-card");
        verify(card);
        tryVerify(() => editor_of(card) !== null);
        return card;
    }
    function init() {
        fixture.reset();
    }
    function cleanup() {
        harness.raised.disconnect(remove_form_on_save);
    }

    function test_the_form_opens_focused_and_empty() {
        const card = open_form();
        const editor = editor_of(card);
        tryVerify(() => editor.title_input.activeFocus);
        compare(editor.title_input.text, "");
        compare(editor.description_input.text, "");
        verify(!card.face.visible);
        compare(card.z, 50);
    }

    // What the user typed stays through every refresh of the row while it is edited.
    function test_typed_text_survives_refreshes() {
        const card = open_form();
        const editor = editor_of(card);
        tryVerify(() => editor.title_input.activeFocus);
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_B);
        keyClick(Qt.Key_C);
        compare(editor.title_input.text, "abc");
        harness.set_row(MainWindow.cards, 0, form_row({
                    "y": 120,
                    "fresh": true,
                    "running": true,
                    "title": "Something else"
                }));
        harness.set_row(MainWindow.cards, 0, form_row({
                    "y": 46
                }));
        compare(card_item("new-card"), card);
        compare(editor_of(card), editor);
        compare(editor.title_input.text, "abc");
        verify(editor.title_input.activeFocus);
    }

    function test_keys_data() {
        return [{
                "tag": "Enter in the title saves",
                "key": Qt.Key_Return,
                "calls": ['save_card("new-card", "abc", "")']
            }, {
                "tag": "keypad Enter in the title saves",
                "key": Qt.Key_Enter,
                "modifiers": Qt.KeypadModifier,
                "calls": ['save_card("new-card", "abc", "")']
            }, {
                "tag": "Ctrl+Enter in the description saves",
                "in_description": true,
                "key": Qt.Key_Return,
                "modifiers": Qt.ControlModifier,
                "calls": ['save_card("new-card", "abc", "d")']
            }, {
                "tag": "Escape cancels through a board refresh",
                "key": Qt.Key_Escape,
                "calls": ["refresh_board()"]
            }];
    }
    function test_keys(data) {
        const card = open_form();
        const editor = editor_of(card);
        tryVerify(() => editor.title_input.activeFocus);
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_B);
        keyClick(Qt.Key_C);
        if (data.in_description) {
            editor.description_input.forceActiveFocus();
            keyClick(Qt.Key_D);
        }
        keyClick(data.key, data.modifiers || Qt.NoModifier);
        compare(fixture.calls, data.calls);
    }

    function remove_form_on_save(name, args) {
        if (name === "save_card")
            harness.remove_rows(MainWindow.cards, 0, 1);
    }
    // The form's own row goes away while its save is handled.
    function test_saving_removes_the_form_without_warnings() {
        failOnWarning(/.*/);
        const card = open_form();
        const editor = editor_of(card);
        tryVerify(() => editor.title_input.activeFocus);
        harness.raised.connect(remove_form_on_save);
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_Return);
        compare(fixture.calls, ['save_card("new-card", "a", "")']);
        tryVerify(() => card_item("new-card") === null);
        wait(50);
    }

    // The editor opens on the row's texts when editing begins, and closes a delete question.
    function test_editing_begins_on_an_existing_card() {
        make_board({
                "cards": [{
                        "id": "c1",
                        "column": 3,
                        "title": "Fix the build",
                        "description": "It fails",
                        "height": 97
                    }]
            });
        const card = card_item("c1");
        verify(editor_of(card) === null);
        card.confirming = true;
        harness.set_row(MainWindow.cards, 0, fixture.card({
                    "id": "c1",
                    "column": 3,
                    "title": "Fix the build",
                    "description": "It fails",
                    "height": 176,
                    "editing": true
                }));
        verify(!card.confirming);
        const editor = editor_of(card);
        verify(editor);
        tryVerify(() => editor.title_input.activeFocus);
        compare(editor.title_input.text, "Fix the build");
        compare(editor.title_input.selectedText, "Fix the build");
        compare(editor.description_input.text, "It fails");
        keyClick(Qt.Key_Escape);
        compare(fixture.calls, ["refresh_board()"]);
        harness.set_row(MainWindow.cards, 0, fixture.card({
                    "id": "c1",
                    "column": 3,
                    "title": "Fix the build",
                    "description": "It fails",
                    "height": 97
                }));
        tryVerify(() => editor_of(card) === null);
        verify(card.face.visible);
    }
}
