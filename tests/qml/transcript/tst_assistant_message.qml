import QtQuick
import QtTest
import Orilo
import "Rows.js" as Rows

TestCase {
    id: test

    name: "AssistantMessage"
    width: 1000
    height: 600
    visible: true
    when: windowShown

    Component {
        id: host_component

        Item {
            id: host

            property alias model: entries.model

            width: 876
            height: 600

            Column {
                Repeater {
                    id: entries

                    delegate: MessageEntry {
                        required property var model

                        row: ItemRow {
                            source: model
                        }
                        list_width: host.width
                    }
                }
            }

            function entry(i) {
                return entries.itemAt(i);
            }
        }
    }

    Component {
        id: spy_component

        SignalSpy {
            signalName: "copy_text"
        }
    }

    function cleanup() {
        harness.reset();
        harness.select_language("en");
    }

    function answer(fields) {
        const host = createTemporaryObject(host_component, test);
        const values = Object.assign({
                "kind": 1
            }, fields);
        host.model = Rows.items_model(harness, [values]);
        const entry = host.entry(0);
        return {
            "host": host,
            "entry": entry,
            "message": entry.children[0].children[0].item
        };
    }

    function test_layout_data() {
        return [{
                "tag": "streaming, no block yet",
                "fields": {
                    "text": "",
                    "streaming": true
                },
                "mark": true,
                "copy_row": false,
                "blocks": 0
            }, {
                "tag": "streaming with a block",
                "fields": {
                    "text": "Hello",
                    "streaming": true,
                    "blocks": [{
                            "kind": 0,
                            "text": "Hello",
                            "styled": Rows.styled("Hello")
                        }]
                },
                "mark": true,
                "copy_row": false,
                "blocks": 1
            }, {
                "tag": "finished with one block",
                "fields": {
                    "text": "Hello",
                    "time": "10:02",
                    "blocks": [{
                            "kind": 0,
                            "text": "Hello",
                            "styled": Rows.styled("Hello")
                        }]
                },
                "mark": false,
                "copy_row": true,
                "blocks": 1
            }, {
                "tag": "finished without text",
                "fields": {
                    "text": ""
                },
                "mark": false,
                "copy_row": false,
                "blocks": 0
            }, {
                "tag": "finished, text without blocks",
                "fields": {
                    "text": "   "
                },
                "mark": false,
                "copy_row": true,
                "blocks": 0
            }];
    }

    function test_layout(data) {
        MainWindow.theme.reduced_motion = true;
        const made = answer(data.fields);
        const message = made.message;
        const list = findChild(message, "block_list");
        const copy_row = findChild(message, "copy_row");
        const mark = findChild(message, "streaming_mark");
        compare(list.x, 0);
        compare(list.parent.x, 38);
        compare(list.width, 820 - 38);
        compare(mark.item !== null, data.mark, "mark");
        compare(copy_row.item !== null, data.copy_row, "copy row");
        if (data.blocks === 0)
            compare(list.height, 0);
        const shown = data.mark ? mark : copy_row;
        const extra = data.mark ? 4 + 14 : (data.copy_row ? 4 + 24 : 0);
        if (data.mark || data.copy_row) {
            compare(shown.y, list.height + 4);
            compare(shown.item.height, data.mark ? 14 : 24);
        }
        compare(message.height, Math.max(27, list.height + extra));
        compare(made.entry.height, message.height);
    }

    function test_streaming_ends_with_the_copy_row() {
        MainWindow.theme.reduced_motion = true;
        const made = answer({
                "text": "Hi",
                "streaming": true
            });
        const copy_row = findChild(made.message, "copy_row");
        const mark = findChild(made.message, "streaming_mark");
        verify(mark.item !== null);
        harness.set_row(made.host.model, 0, Rows.item_values(harness, {
                    "kind": 1,
                    "text": "Hi"
                }));
        verify(mark.item === null);
        verify(copy_row.item !== null);
    }

    function test_copy_twice_a_second_apart() {
        MainWindow.theme.reduced_motion = true;
        const text = "Some `code` and **bold**\n\n```js\nx()\n```";
        const made = answer({
                "text": text,
                "time": "10:02"
            });
        const spy = createTemporaryObject(spy_component, test, {
                "target": made.entry
            });
        const copy_row = findChild(made.message, "copy_row").item;
        const label = findChild(copy_row, "copy_label");
        const time = findChild(copy_row, "copy_time");
        const button = findChild(copy_row, "copy_button");
        compare(time.text, "10:02");
        compare(button.x, time.width + 4);
        compare(label.text, "Copy");
        mouseClick(button);
        compare(spy.count, 1);
        compare(spy.signalArguments[0][0], text);
        compare(label.text, "Copied");
        const first_until = made.message.copied_until;
        wait(1000);
        compare(label.text, "Copied");
        mouseClick(button);
        compare(spy.count, 2);
        compare(spy.signalArguments[1][0], text);
        compare(made.message.copied_until, first_until, "the second click does not extend it");
        tryCompare(label, "text", "Copy", 3000);
    }

    function test_spanish_labels() {
        MainWindow.theme.reduced_motion = true;
        verify(harness.select_language("es"));
        const made = answer({
                "text": "Hola"
            });
        const copy_row = findChild(made.message, "copy_row").item;
        const label = findChild(copy_row, "copy_label");
        const button = findChild(copy_row, "copy_button");
        compare(label.text, "Copiar");
        const narrow = button.width;
        mouseClick(button);
        compare(label.text, "Copiado");
        tryVerify(() => button.width > narrow, 1000, "wider for the longer text");
        verify(!findChild(copy_row, "copy_time").visible);
        compare(button.x, 0, "no time: the button starts the row");
    }
}
