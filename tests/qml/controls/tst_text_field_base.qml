import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "TextFieldBase"
    when: windowShown
    visible: true
    width: 300
    height: 100

    Component {
        id: field_component

        TextFieldBase {
            property int edits: 0

            width: 200
            height: 34
            placeholderText: "Name"
            onTextEdited: edits += 1
        }
    }

    function cleanup() {
        harness.reset();
    }

    function test_set_value_acts_as_typing() {
        const field = createTemporaryObject(field_component, test);
        verify(field.set_value("Docs 😀 app"));
        compare(field.text, "Docs 😀 app");
        compare(field.edits, 1);
        verify(!field.placeholder.visible);
        verify(field.set_value(""));
        compare(field.edits, 2);
        verify(field.placeholder.visible);
    }

    function test_read_only_refuses_set_value_but_selects() {
        const field = createTemporaryObject(field_component, test, {
                "text": "fixed text",
                "read_only": true
            });
        compare(field.Accessible.readOnly, true);
        verify(!field.set_value("other"));
        compare(field.text, "fixed text");
        compare(field.edits, 0);
        field.set_selection(0, 5);
        compare(field.selectedText, "fixed");
    }

    function test_typed_keys_reach_an_editable_field_only_data() {
        return [{
                "tag": "editable",
                "read_only": false,
                "text": "ab"
            }, {
                "tag": "read-only",
                "read_only": true,
                "text": ""
            }];
    }

    function test_typed_keys_reach_an_editable_field_only(data) {
        const field = createTemporaryObject(field_component, test, {
                "read_only": data.read_only
            });
        field.forceActiveFocus();
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_B);
        compare(field.text, data.text);
    }

    function test_set_selection_data() {
        return [{
                "tag": "negative anchor is the start",
                "anchor": -3,
                "cursor": 2,
                "start": 0,
                "end": 2,
                "selected": "Do",
                "at": 2
            }, {
                "tag": "inside a surrogate pair moves forward",
                "anchor": 1,
                "cursor": 6,
                "start": 1,
                "end": 7,
                "selected": "ocs 😀",
                "at": 7
            }, {
                "tag": "past the end is the end",
                "anchor": 5,
                "cursor": 99,
                "start": 5,
                "end": 11,
                "selected": "😀 app",
                "at": 11
            }, {
                "tag": "backwards keeps the cursor at its offset",
                "anchor": 4,
                "cursor": 0,
                "start": 0,
                "end": 4,
                "selected": "Docs",
                "at": 0
            }, {
                "tag": "empty range",
                "anchor": 3,
                "cursor": 3,
                "start": 3,
                "end": 3,
                "selected": "",
                "at": 3
            }];
    }

    function test_set_selection(data) {
        const field = createTemporaryObject(field_component, test, {
                "text": "Docs 😀 app"
            });
        field.set_selection(data.anchor, data.cursor);
        compare(field.selectionStart, data.start);
        compare(field.selectionEnd, data.end);
        compare(field.selectedText, data.selected);
        compare(field.cursorPosition, data.at);
    }
}
