import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "NoticeEntry"
    when: windowShown
    visible: true
    width: 700
    height: 400

    Component {
        id: notice_component

        NoticeEntry {
            width: 600
        }
    }

    Component {
        id: row_component

        ItemRow {
        }
    }
    // A typed row of the given fields.
    function item_row(fields) {
        return createTemporaryObject(row_component, test, {
                "source": fields
            });
    }

    function init() {
        harness.reset();
    }

    function part(item, name) {
        const found = findChild(item, name);
        verify(found, name);
        return found;
    }

    function test_levels_data() {
        return [{
                "tag": "info",
                "status": 0,
                "text": "Stopped.",
                "box": "transparent",
                "colour": "text_secondary",
                "full": false
            }, {
                "tag": "short error",
                "status": 1,
                "text": "The agent could not start.",
                "box": "accent_soft",
                "colour": "danger",
                "full": false
            }, {
                "tag": "long error",
                "status": 1,
                "text": "The agent stopped with an error: ".repeat(12),
                "box": "accent_soft",
                "colour": "danger",
                "full": true
            }, {
                "tag": "unknown level as info",
                "status": 7,
                "text": "Note",
                "box": "transparent",
                "colour": "text_secondary",
                "full": false
            }, {
                "tag": "markup stays literal",
                "status": 1,
                "text": "<b>x</b>",
                "box": "accent_soft",
                "colour": "danger",
                "full": false
            }];
    }
    function test_levels(data) {
        for (const dark of [true, false]) {
            MainWindow.theme.dark = dark;
            const notice = createTemporaryObject(notice_component, test, {
                    "row": item_row({
                            "kind": 5,
                            "status": data.status,
                            "text": data.text
                        })
                });
            const box = part(notice, "notice_box");
            const text = part(notice, "notice_text");
            compare(text.text, data.text);
            compare(text.textFormat, Text.PlainText);
            verify(Qt.colorEqual(box.color, data.box === "transparent" ? "transparent" : Theme[data.box]));
            verify(Qt.colorEqual(text.color, Theme[data.colour]));
            if (data.full) {
                compare(box.width, 600);
                verify(text.lineCount > 1);
            } else {
                verify(box.width < 600);
                compare(text.lineCount, 1);
                compare(box.x, (600 - box.width) / 2);
                verify(Math.abs(box.width - (text.implicitWidth + 24)) < 1);
            }
            compare(notice.height, text.implicitHeight + 12);
            compare(text.x, 12);
            compare(text.y, 6);
        }
    }

    function test_empty_text_keeps_its_padding() {
        const notice = createTemporaryObject(notice_component, test, {
                "row": item_row({
                        "kind": 5,
                        "status": 1,
                        "text": ""
                    })
            });
        compare(part(notice, "notice_box").width, 24);
        compare(part(notice, "notice_box").x, 288);
    }

    // The client's words may hold what acts unseen: a direction override turns "gnp.exe" into
    // "exe.png" unless it is marked. The line feeds of a long message stay.
    function test_unseen_characters_are_marked_data() {
        return [{
                "tag": "a right-to-left override",
                "text": "orilo code did not start: gnp\u202e.exe",
                "shown": "orilo code did not start: gnp\u27e8U+202E\u27e9.exe"
            }, {
                "tag": "isolates and zero-width characters",
                "text": "\u2067x\u200by\u2069",
                "shown": "\u27e8U+2067\u27e9x\u27e8U+200B\u27e9y\u27e8U+2069\u27e9"
            }, {
                "tag": "line feeds stay",
                "text": "first line\nsecond \u202dline",
                "shown": "first line\nsecond \u27e8U+202D\u27e9line"
            }];
    }
    function test_unseen_characters_are_marked(data) {
        const notice = createTemporaryObject(notice_component, test, {
                "row": item_row({
                        "kind": 5,
                        "status": 1,
                        "text": data.text
                    })
            });
        const text = part(notice, "notice_text");
        compare(text.shown, data.shown);
        compare(text.Accessible.name, data.shown);
        compare(text.textFormat, Text.StyledText);
        verify(text.text.indexOf('<font color="' + Theme.invisible_mark + '">') >= 0, text.text);
        compare(text.lineCount, data.text.indexOf("\n") >= 0 ? 2 : 1);
        // The box hugs the text, which keeps its own lines.
        verify(part(notice, "notice_box").width < 600);
        verify(text.contentWidth <= text.width + 0.5);
    }
}
