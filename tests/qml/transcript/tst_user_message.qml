import QtQuick
import QtTest
import Orilo
import "Rows.js" as Rows

TestCase {
    id: test

    name: "TranscriptBlock"
    width: 1000
    height: 600
    visible: true
    when: windowShown

    Component {
        id: host_component

        Item {
            id: host

            property alias model: entries.model
            property real list_width: 876

            width: list_width
            height: 600

            Column {
                Repeater {
                    id: entries

                    delegate: MessageEntry {
                        required property var model

                        row: ItemRow {
                            source: model
                        }
                        list_width: host.list_width
                    }
                }
            }

            function block(i) {
                return entries.itemAt(i).children[0].children[0].item;
            }
        }
    }

    // The same font as the message, to measure texts.
    TextMetrics {
        id: metrics

        font.family: Theme.font
        font.pixelSize: 14
    }

    function cleanup() {
        harness.reset();
    }

    function user_block(list_width, text, time) {
        const host = createTemporaryObject(host_component, test, {
                "list_width": list_width
            });
        host.model = Rows.items_model(harness, [{
                    "kind": 0,
                    "text": text,
                    "time": time || ""
                }]);
        return host.block(0);
    }

    function test_bubble_size_and_place_data() {
        const long_text = "This message is long enough to need more than one line in the widest bubble that the column allows, so it wraps.";
        return [{
                "tag": "one word in an 820 column",
                "list_width": 876,
                "text": "Hello",
                "width": -1,
                "x": -1
            }, {
                "tag": "long text in an 820 column",
                "list_width": 876,
                "text": long_text,
                "width": 560,
                "x": 260
            }, {
                "tag": "long text in a 400 column",
                "list_width": 456,
                "text": long_text,
                "width": 320,
                "x": 80
            }, {
                "tag": "long text in a 600 column",
                "list_width": 656,
                "text": long_text,
                "width": 520,
                "x": 80
            }, {
                "tag": "empty text",
                "list_width": 876,
                "text": "",
                "width": 28,
                "x": 792
            }];
    }

    function test_bubble_size_and_place(data) {
        MainWindow.theme.reduced_motion = true;
        const block = user_block(data.list_width, data.text);
        const bubble = findChild(block, "bubble");
        const message = findChild(block, "message_text");
        metrics.text = data.text;
        const width = data.width < 0 ? Math.ceil(metrics.advanceWidth) + 28 : data.width;
        fuzzyCompare(bubble.width, width, 1);
        fuzzyCompare(bubble.x, data.x < 0 ? block.width - bubble.width : data.x, 1);
        compare(message.width, bubble.width - 28);
        compare(bubble.height, message.height + 18);
        compare(block.height, bubble.height, "no time, no gap");
    }

    function test_shown_as_typed_and_kept_in_the_bubble_data() {
        return [{
                "tag": "markup shown literally",
                "text": "<b>x</b> &amp; <i>y</i>"
            }, {
                "tag": "300-character token",
                "text": "a".repeat(150) + "/" + "b".repeat(149)
            }, {
                "tag": "three lines",
                "text": "one\ntwo\nthree"
            }];
    }

    function test_shown_as_typed_and_kept_in_the_bubble(data) {
        MainWindow.theme.reduced_motion = true;
        const block = user_block(876, data.text);
        const bubble = findChild(block, "bubble");
        const message = findChild(block, "message_text");
        compare(message.text, data.text);
        compare(message.getText(0, message.length), data.text, "no markup read");
        verify(message.contentWidth <= bubble.width - 28 + 0.5, "the text stays in its bubble: " + message.contentWidth);
        verify(bubble.width <= 560);
        if (data.text.length === 300)
            verify(message.lineCount > 1, "the token wraps");
    }

    function test_time_line_data() {
        return [{
                "tag": "with a time",
                "time": "09:41"
            }, {
                "tag": "without",
                "time": ""
            }];
    }

    function test_time_line(data) {
        MainWindow.theme.reduced_motion = true;
        const block = user_block(876, "Hello", data.time);
        const bubble = findChild(block, "bubble");
        const time = findChild(block, "time");
        compare(time.visible, data.time !== "");
        if (data.time === "") {
            compare(block.height, bubble.height);
        } else {
            compare(time.text, data.time);
            compare(block.height, bubble.height + 4 + time.height);
            compare(time.horizontalAlignment, Text.AlignRight);
            verify(Qt.colorEqual(time.color, Theme.text_muted));
        }
    }

    function test_entrance_data() {
        return [{
                "tag": "reduced motion: at once",
                "reduced": true
            }, {
                "tag": "fades in",
                "reduced": false
            }];
    }

    function test_entrance(data) {
        MainWindow.theme.reduced_motion = data.reduced;
        const block = user_block(876, "Hello");
        if (data.reduced) {
            compare(block.appear, 1);
            compare(block.opacity, 1);
        } else {
            verify(block.appear < 1, "starts transparent");
            tryCompare(block, "appear", 1);
        }
        compare(block.opacity, block.appear);
    }
}
