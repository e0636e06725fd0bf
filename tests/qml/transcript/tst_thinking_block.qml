import QtQuick
import QtTest
import Orilo
import "Rows.js" as Rows

TestCase {
    id: test

    name: "ThinkingBlock"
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

            function block(i) {
                return entries.itemAt(i).children[0].children[0].item;
            }
        }
    }

    function cleanup() {
        harness.reset();
        harness.select_language("en");
    }

    function thinking(fields) {
        const host = createTemporaryObject(host_component, test);
        host.model = Rows.items_model(harness, [Object.assign({
                        "kind": 2,
                        "text": "Let me look at the parser first."
                    }, fields)]);
        return host;
    }

    function test_label_and_sparkle_data() {
        return [{
                "tag": "streaming",
                "streaming": true,
                "reduced": false,
                "label": "Thinking...",
                "turns": true
            }, {
                "tag": "finished",
                "streaming": false,
                "reduced": false,
                "label": "Thought",
                "turns": false
            }, {
                "tag": "streaming, reduced motion",
                "streaming": true,
                "reduced": true,
                "label": "Thinking...",
                "turns": false
            }, {
                "tag": "Spanish, streaming",
                "streaming": true,
                "reduced": false,
                "language": "es",
                "label": "Pensando...",
                "turns": true
            }, {
                "tag": "Spanish, finished",
                "streaming": false,
                "reduced": false,
                "language": "es",
                "label": "Pensamiento",
                "turns": false
            }];
    }

    function test_label_and_sparkle(data) {
        MainWindow.theme.reduced_motion = data.reduced;
        if (data.language)
            verify(harness.select_language(data.language));
        const host = thinking({
                "streaming": data.streaming
            });
        const block = host.block(0);
        const sparkle = findChild(block, "sparkle");
        compare(findChild(block, "label").text, data.label);
        compare(findChild(block, "header").x, 38);
        if (data.turns) {
            const first = sparkle.rotation;
            tryVerify(() => sparkle.rotation !== first, 2000, "the sparkle turns");
            harness.set_row(host.model, 0, Rows.item_values(harness, {
                        "kind": 2,
                        "text": "done"
                    }));
            compare(sparkle.rotation, 0, "back at rest when it ends");
        } else {
            wait(50);
            compare(sparkle.rotation, 0);
        }
    }

    function test_the_whole_header_toggles_data() {
        return [{
                "tag": "on the label",
                "target": "label"
            }, {
                "tag": "on the chevron",
                "target": "chevron"
            }, {
                "tag": "right of the chevron",
                "target": "header"
            }];
    }

    function test_the_whole_header_toggles(data) {
        MainWindow.theme.reduced_motion = true;
        const host = thinking({});
        const block = host.block(0);
        const header = findChild(block, "header");
        const target = findChild(block, data.target);
        const collapsed = block.height;
        compare(block.height, header.height);
        const x = data.target === "header" ? header.width - 10 : target.width / 2;
        const y = data.target === "header" ? header.height / 2 : target.height / 2;
        mouseClick(target, x, y);
        verify(block.expanded);
        const text = findChild(block, "thinking_text").item;
        compare(text.text, "Let me look at the parser first.");
        compare(text.parent.x, 38);
        compare(block.height, header.height + 6 + text.height);
        compare(findChild(block, "chevron").rotation, 90);
        mouseClick(target, x, y);
        verify(!block.expanded);
        compare(findChild(block, "thinking_text").item, null);
        compare(block.height, collapsed);
        compare(findChild(block, "chevron").rotation, 0);
    }

    function test_expanded_text_grows_while_streaming() {
        MainWindow.theme.reduced_motion = true;
        const host = thinking({
                "streaming": true,
                "text": "First"
            });
        const block = host.block(0);
        block.toggle();
        const text = findChild(block, "thinking_text").item;
        const before = block.height;
        harness.set_row(host.model, 0, Rows.item_values(harness, {
                    "kind": 2,
                    "streaming": true,
                    "text": "First\nthen a second line\nand a third"
                }));
        tryCompare(text, "text", "First\nthen a second line\nand a third");
        verify(block.expanded, "still expanded");
        verify(block.height > before);
    }
}
