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
                    "row": {
                        "kind": 5,
                        "status": data.status,
                        "text": data.text
                    }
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
                "row": {
                    "kind": 5,
                    "status": 1,
                    "text": ""
                }
            });
        compare(part(notice, "notice_box").width, 24);
        compare(part(notice, "notice_box").x, 288);
    }
}
