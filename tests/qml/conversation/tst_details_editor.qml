import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "DetailsEditor"
    when: windowShown
    visible: true
    width: 600
    height: 300

    PaneFixture {
        id: fixture
    }
    Component {
        id: editor_component
        DetailsEditor {
            width: 480
            height: 168
            title: "Fix the build"
            description: "It fails"
        }
    }

    property var editor: null
    property var results: []

    function init() {
        fixture.reset();
        results = [];
        editor = createTemporaryObject(editor_component, test);
        editor.saved.connect((t, d) => results.push("saved(" + JSON.stringify(t) + ", " + JSON.stringify(d) + ")"));
        editor.cancelled.connect(() => results.push("cancelled()"));
        editor.open();
        waitForRendering(editor);
    }

    function test_keys_data() {
        return [{
                "tag": "Enter in the title saves",
                "key": Qt.Key_Return,
                "results": ['saved("Fix the build", "It fails")']
            }, {
                "tag": "Shift+Enter in the title saves",
                "key": Qt.Key_Return,
                "modifiers": Qt.ShiftModifier,
                "results": ['saved("Fix the build", "It fails")']
            }, {
                "tag": "keypad Enter in the title saves",
                "key": Qt.Key_Enter,
                "modifiers": Qt.KeypadModifier,
                "results": ['saved("Fix the build", "It fails")']
            }, {
                "tag": "Enter in the description breaks the line",
                "in_description": true,
                "key": Qt.Key_Return,
                "results": [],
                "description": "It fails\n"
            }, {
                "tag": "Ctrl+Enter in the description saves",
                "in_description": true,
                "key": Qt.Key_Return,
                "modifiers": Qt.ControlModifier,
                "results": ['saved("Fix the build", "It fails")']
            }, {
                "tag": "Escape cancels",
                "key": Qt.Key_Escape,
                "results": ["cancelled()"]
            }, {
                "tag": "empty title: Enter does nothing",
                "title": "",
                "key": Qt.Key_Return,
                "results": []
            }, {
                "tag": "blank title: Enter does nothing",
                "title": "   ",
                "key": Qt.Key_Return,
                "results": []
            }, {
                "tag": "blank title: Ctrl+Enter in the description does nothing",
                "title": "  ",
                "in_description": true,
                "key": Qt.Key_Return,
                "modifiers": Qt.ControlModifier,
                "results": [],
                "description": "It fails"
            }, {
                "tag": "a title with blanks around is passed as typed",
                "title": "  New  ",
                "key": Qt.Key_Return,
                "results": ['saved("  New  ", "It fails")']
            }];
    }
    function test_keys(data) {
        if (data.title !== undefined)
            editor.title_input.text = data.title;
        if (data.in_description) {
            editor.description_input.forceActiveFocus();
            editor.description_input.cursorPosition = editor.description_input.length;
        }
        keyClick(data.key, data.modifiers || Qt.NoModifier);
        compare(results, data.results);
        if (data.description !== undefined)
            compare(editor.description_input.text, data.description);
    }

    function test_save_button_data() {
        return [{
                "tag": "a title",
                "title": "T",
                "can_save": true
            }, {
                "tag": "empty",
                "title": "",
                "can_save": false
            }, {
                "tag": "blanks",
                "title": " \t ",
                "can_save": false
            }];
    }
    function test_save_button(data) {
        editor.title_input.text = data.title;
        compare(editor.can_save, data.can_save);
        compare(editor.save_button.opacity, data.can_save ? 1 : 0.4);
        mouseClick(editor.save_button);
        compare(results.length, data.can_save ? 1 : 0);
        mouseClick(editor.cancel_button);
        compare(results[results.length - 1], "cancelled()");
    }

    function test_open_selects_the_title() {
        compare(editor.title_input.selectedText, "Fix the build");
        compare(editor.title_input.cursorPosition, "Fix the build".length);
        verify(editor.title_input.activeFocus);
        keyClick(Qt.Key_N);
        compare(editor.title_input.text, "n");
    }

    // Tab goes from the title on to the description, as between any two inputs.
    function test_tab_moves_to_the_description() {
        keyClick(Qt.Key_Tab);
        verify(editor.description_input.activeFocus);
        keyClick(Qt.Key_X);
        compare(editor.description_input.text.length, "It fails".length + 1);
        verify(editor.description_input.text.includes("x"));
        compare(editor.title_input.text, "Fix the build");
    }

    // The inputs are not bound: a new title while editing keeps what is typed.
    function test_texts_copied_only_on_open() {
        editor.title_input.text = "typed";
        editor.title = "from the row";
        editor.description = "";
        compare(editor.title_input.text, "typed");
        compare(editor.description_input.text, "It fails");
        editor.open();
        compare(editor.title_input.text, "from the row");
        compare(editor.description_input.text, "");
    }

    function test_placeholders() {
        editor.title = "";
        editor.description = "";
        editor.open();
        verify(editor.title_empty);
        verify(editor.description_empty);
        verify(!editor.can_save);
    }
}
