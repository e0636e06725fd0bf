import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "Composer"
    when: windowShown
    visible: true
    width: 1000
    height: 702

    PaneFixture {
        id: fixture
    }
    Component {
        id: pane_component
        ConversationPane {
            width: test.width
            height: test.height
        }
    }

    property var pane: null
    property var composer: null

    function init() {
        fixture.reset();
        pane = createTemporaryObject(pane_component, test, {
                "items": fixture.model([])
            });
        fixture.record(pane);
        waitForRendering(pane);
        composer = pane.composer;
        composer.input.forceActiveFocus();
    }
    function type(text) {
        for (const c of text)
            keyClick(c);
    }

    function test_keys_data() {
        return [{
                "tag": "Return sends and empties the input",
                "typed": "hi",
                "key": Qt.Key_Return,
                "calls": ['send_message("hi")'],
                "left": ""
            }, {
                "tag": "keypad Enter sends",
                "typed": "hi",
                "key": Qt.Key_Enter,
                "modifiers": Qt.KeypadModifier,
                "calls": ['send_message("hi")'],
                "left": ""
            }, {
                "tag": "Shift+Return breaks the line",
                "typed": "hi",
                "key": Qt.Key_Return,
                "modifiers": Qt.ShiftModifier,
                "calls": [],
                "left": "hi\n"
            }, {
                "tag": "Ctrl+Return sends",
                "typed": "hi",
                "key": Qt.Key_Return,
                "modifiers": Qt.ControlModifier,
                "calls": ['send_message("hi")'],
                "left": ""
            }, {
                "tag": "blanks are sent as they are",
                "typed": "  ",
                "key": Qt.Key_Return,
                "calls": ['send_message("  ")'],
                "left": ""
            }, {
                "tag": "while running: nothing, the text stays",
                "typed": "hi",
                "running": true,
                "key": Qt.Key_Return,
                "calls": [],
                "left": "hi"
            }, {
                "tag": "empty: nothing",
                "typed": "",
                "key": Qt.Key_Return,
                "calls": [],
                "left": ""
            }];
    }
    function test_keys(data) {
        pane.running = data.running === true;
        type(data.typed);
        keyClick(data.key, data.modifiers || Qt.NoModifier);
        compare(fixture.calls, data.calls);
        compare(composer.text, data.left);
    }

    function test_signed_out_sends_nothing() {
        type("hi");
        pane.signed_in = false;
        keyClick(Qt.Key_Return);
        mouseClick(composer.send_button);
        compare(fixture.calls, []);
        compare(composer.text, "hi");
        verify(!composer.input.enabled);
        compare(composer.send_color, Theme.track);
    }

    function test_send_button_data() {
        return [{
                "tag": "text: sends",
                "typed": "hi",
                "calls": ['send_message("hi")']
            }, {
                "tag": "running: stops",
                "typed": "hi",
                "running": true,
                "calls": ['stop()']
            }, {
                "tag": "empty: nothing",
                "typed": "",
                "calls": []
            }];
    }
    function test_send_button(data) {
        pane.running = data.running === true;
        type(data.typed);
        mouseClick(composer.send_button);
        compare(fixture.calls, data.calls);
    }

    function test_send_button_colour_data() {
        return [{
                "tag": "empty",
                "typed": "",
                "colour": () => Theme.track
            }, {
                "tag": "empty, hovered",
                "typed": "",
                "hover": true,
                "colour": () => Theme.track
            }, {
                "tag": "text",
                "typed": "a",
                "colour": () => Theme.accent_button
            }, {
                "tag": "text, hovered",
                "typed": "a",
                "hover": true,
                "colour": () => Theme.accent_button_hover
            }, {
                "tag": "running",
                "typed": "a",
                "running": true,
                "colour": () => Theme.text
            }, {
                "tag": "signed out",
                "typed": "a",
                "signed_out": true,
                "colour": () => Theme.track
            }];
    }
    function test_send_button_colour(data) {
        type(data.typed);
        pane.running = data.running === true;
        pane.signed_in = data.signed_out !== true;
        if (data.hover)
            mouseMove(composer.send_button, 17, 17);
        else
            mouseMove(test, 2, 2);
        compare(composer.send_color, data.colour());
    }

    function test_box_height_data() {
        return [{
                "tag": "one line",
                "lines": 1,
                "height": 108
            }, {
                "tag": "three lines",
                "lines": 3,
                "grows": true
            }, {
                "tag": "thirty lines",
                "lines": 30,
                "height": 260
            }];
    }
    function test_box_height(data) {
        const lines = [];
        for (let i = 0; i < data.lines; ++i)
            lines.push("line " + i);
        pane.set_composer_text(lines.join("\n"));
        if (data.grows) {
            verify(composer.box_height > 108 && composer.box_height < 260, composer.box_height);
        } else {
            compare(composer.box_height, data.height);
            compare(composer.height, data.height);
        }
        compare(pane.composer_block_height, composer.height + 32);
    }

    // Editing the start of a tall draft keeps the caret in view.
    function test_caret_stays_visible() {
        const lines = [];
        for (let i = 0; i < 40; ++i)
            lines.push("line " + i);
        pane.set_composer_text(lines.join("\n"));
        composer.input.forceActiveFocus();
        const area = composer.input_area;
        verify(area.contentY > 0, "a long draft shows its end");
        composer.input.cursorPosition = 0;
        keyClick(Qt.Key_X);
        compare(area.contentY, 0);
        verify(composer.text.startsWith("xline 0"));
    }

    function test_set_composer_text_data() {
        return [{
                "tag": "empty input",
                "before": () => {},
                "replaced": true
            }, {
                "tag": "still the starting text",
                "before": () => pane.set_composer_text("first draft"),
                "replaced": true
            }, {
                "tag": "typed by the user",
                "before": () => type("mine"),
                "replaced": false
            }, {
                "tag": "typed over the starting text",
                "before": () => {
                    pane.set_composer_text("first draft");
                    type("!");
                },
                "replaced": false
            }, {
                "tag": "after a send",
                "before": () => {
                    pane.set_composer_text("first draft");
                    keyClick(Qt.Key_Return);
                },
                "replaced": true
            }];
    }
    function test_set_composer_text(data) {
        data.before();
        const kept = composer.text;
        pane.set_composer_text("next draft");
        compare(composer.text, data.replaced ? "next draft" : kept);
        if (data.replaced)
            compare(composer.input.cursorPosition, "next draft".length);
    }

    function test_home_and_end_data() {
        return [{
                "tag": "empty: Home scrolls the list",
                "typed": "",
                "key": Qt.Key_Home,
                "scrolled": true
            }, {
                "tag": "text: Home moves the caret",
                "typed": "abc",
                "key": Qt.Key_Home,
                "scrolled": false
            }, {
                "tag": "text, Ctrl+Home scrolls the list",
                "typed": "abc",
                "key": Qt.Key_Home,
                "modifiers": Qt.ControlModifier,
                "scrolled": true
            }, {
                "tag": "Page Up scrolls the list",
                "typed": "abc",
                "key": Qt.Key_PageUp,
                "scrolled": true
            }];
    }
    function test_home_and_end(data) {
        pane.items = fixture.long_model(300);
        pane.conversation_changed();
        wait(0);
        type(data.typed);
        const y = pane.message_list.contentY;
        keyClick(data.key, data.modifiers || Qt.NoModifier);
        compare(pane.message_list.contentY !== y, data.scrolled);
        if (!data.scrolled && data.key === Qt.Key_Home)
            compare(composer.input.cursorPosition, 0);
    }

    function test_placeholder_and_focus_look() {
        const placeholder = findChild(composer, "placeholder");
        verify(placeholder.visible);
        compare(placeholder.text, "Ask Orilo to do something in this folder...");
        pane.signed_in = false;
        compare(placeholder.text, "Sign in to talk to Orilo");
        pane.signed_in = true;
        composer.input.forceActiveFocus();
        compare(findChild(composer, "composer_box").border.color, Theme.peach);
        type(" ");
        verify(!placeholder.visible);
        verify(!pane.composer_empty);
    }

    TextEdit {
        id: clipboard_source
        visible: false
    }

    // A draft longer than the part the input holds is still edited, copied and sent whole.
    function test_a_long_draft_data() {
        const word = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9w".repeat(400);
        return [{
                "tag": "a letter at the end keeps the rest",
                "draft": word,
                "keys": ["!"],
                "left": word + "!",
                "calls": []
            }, {
                "tag": "Return sends the whole",
                "draft": word,
                "keys": [[Qt.Key_Return]],
                "left": "",
                "calls": ["send_message(" + JSON.stringify(word) + ")"]
            }, {
                "tag": "Ctrl+A and a letter replace the whole",
                "draft": word,
                "keys": [[Qt.Key_A, Qt.ControlModifier], "q"],
                "left": "q",
                "calls": []
            }, {
                "tag": "Ctrl+A and Backspace empty it",
                "draft": word,
                "keys": [[Qt.Key_A, Qt.ControlModifier], [Qt.Key_Backspace]],
                "left": "",
                "calls": []
            }, {
                "tag": "Ctrl+A and Ctrl+C copy the whole",
                "draft": word,
                "keys": [[Qt.Key_A, Qt.ControlModifier], [Qt.Key_C, Qt.ControlModifier]],
                "left": word,
                "calls": ["copy_text(" + JSON.stringify(word) + ")"]
            }, {
                "tag": "Ctrl+A and Ctrl+X cut the whole",
                "draft": word,
                "keys": [[Qt.Key_A, Qt.ControlModifier], [Qt.Key_X, Qt.ControlModifier]],
                "left": "",
                "calls": ["copy_text(" + JSON.stringify(word) + ")"]
            }, {
                "tag": "a long paste goes into the whole draft",
                "draft": "ask: ",
                "clipboard": word,
                "keys": [[Qt.Key_V, Qt.ControlModifier], "?"],
                "left": "ask: " + word + "?",
                "calls": []
            }, {
                "tag": "the caret far up moves the part and the draft stays whole",
                "draft": word,
                "up": 400,
                "keys": ["!"],
                "calls": []
            }];
    }
    function test_a_long_draft(data) {
        if (data.clipboard) {
            clipboard_source.text = data.clipboard;
            clipboard_source.selectAll();
            clipboard_source.copy();
            clipboard_source.text = "";
        }
        pane.set_composer_text(data.draft);
        const before = composer.before.length;
        for (let i = 0; i < (data.up || 0); ++i)
            keyClick(Qt.Key_Up);
        for (const key of data.keys) {
            if (typeof key === "string")
                keyClick(key);
            else
                keyClick(key[0], key[1] || Qt.NoModifier);
        }
        compare(fixture.calls, data.calls);
        if (data.up) {
            verify(composer.before.length < before, "the part moved up");
            const at = composer.text.indexOf("!");
            verify(at > 0 && at < data.draft.length - 8192, "typed far up: " + at);
            compare(composer.text.length, data.draft.length + 1);
            compare(composer.text.substring(0, at) + composer.text.substring(at + 1), data.draft);
        } else {
            compare(composer.text, data.left);
        }
    }
}
