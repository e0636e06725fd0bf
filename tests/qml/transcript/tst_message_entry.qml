import QtQuick
import QtTest
import Orilo
import "Rows.js" as Rows

TestCase {
    id: test

    name: "MessageEntry"
    width: 1200
    height: 800
    visible: true
    when: windowShown

    Component {
        id: host_component

        Item {
            id: host

            property alias model: entries.model
            property var pane: null

            width: 1000
            height: 800

            Column {
                Repeater {
                    id: entries

                    delegate: MessageEntry {
                        required property var model

                        row: ItemRow {
                            source: model
                        }
                        list_width: host.width
                        conversation_pane: host.pane
                    }
                }
            }

            function entry(i) {
                return entries.itemAt(i);
            }
        }
    }

    // A list like the pane's: virtualised, with the pane's per-row map.
    Component {
        id: list_component

        ListView {
            id: list

            // The pane's per-row map.
            readonly property RowStates states: RowStates {
            }
            property int made: 0
            // Each row's height as it was made, by index.
            property var made_heights: ({})

            width: 900
            height: 600
            spacing: 16
            cacheBuffer: 400
            reuseItems: false
            delegate: MessageEntry {
                required property var model
                property int serial: 0

                row: ItemRow {
                    source: model
                }
                list_width: list.width
                conversation_pane: list.states
                Component.onCompleted: {
                    serial = ++list.made;
                    list.made_heights[index] = height;
                }
            }
        }
    }

    function cleanup() {
        harness.reset();
    }

    // The component a row shows: the item of its one active loader, or null.
    function shown(entry) {
        const loaders = entry.children[0].children;
        let found = null;
        let active = 0;
        for (let i = 0; i < loaders.length; ++i) {
            if (loaders[i].item) {
                found = loaders[i].item;
                ++active;
            }
        }
        verify(active <= 1, "at most one kind component");
        return found;
    }

    // The first block entry of an answer.
    function first_block(answer) {
        return findChild(answer, "block_0");
    }

    function type_of(item) {
        return item ? String(item).split("_QML")[0].split("(")[0] : "";
    }

    function test_reading_column_data() {
        return [{
                "tag": "1000 wide",
                "width": 1000,
                "x": 90,
                "content": 820
            }, {
                "tag": "876 wide",
                "width": 876,
                "x": 28,
                "content": 820
            }, {
                "tag": "875 wide",
                "width": 875,
                "x": 28,
                "content": 819
            }, {
                "tag": "600 wide",
                "width": 600,
                "x": 28,
                "content": 544
            }];
    }

    function test_reading_column(data) {
        const host = createTemporaryObject(host_component, test, {
                "width": data.width
            });
        host.model = Rows.items_model(harness, [{
                    "kind": 0,
                    "text": "hello"
                }, {
                    "kind": 1,
                    "text": "answer",
                    "blocks": [{
                            "kind": 0,
                            "text": "answer",
                            "styled": Rows.styled("answer")
                        }]
                }]);
        for (let i = 0; i < 2; ++i) {
            const entry = host.entry(i);
            compare(entry.x, data.x);
            compare(entry.width, data.content);
            compare(shown(entry).width, data.content);
        }
    }

    function test_kind_chooses_the_component_data() {
        return [{
                "tag": "user message",
                "kind": 0,
                "type": "TranscriptBlock"
            }, {
                "tag": "answer",
                "kind": 1,
                "type": "AssistantMessage"
            }, {
                "tag": "thinking",
                "kind": 2,
                "type": "ThinkingBlock"
            }, {
                "tag": "unknown kind 7",
                "kind": 7,
                "type": ""
            }, {
                "tag": "negative kind",
                "kind": -1,
                "type": ""
            }];
    }

    function test_kind_chooses_the_component(data) {
        MainWindow.theme.reduced_motion = true;
        const host = createTemporaryObject(host_component, test);
        host.model = Rows.items_model(harness, [{
                    "kind": data.kind,
                    "text": "some text"
                }]);
        const entry = host.entry(0);
        compare(type_of(shown(entry)), data.type);
        if (data.type === "")
            compare(entry.height, 0);
        else
            verify(entry.height > 0);
    }

    function test_a_changed_kind_replaces_the_component_and_streaming_keeps_it() {
        MainWindow.theme.reduced_motion = true;
        const host = createTemporaryObject(host_component, test);
        const model = Rows.items_model(harness, [{
                    "kind": 2,
                    "text": "pondering",
                    "streaming": true
                }]);
        host.model = model;
        const entry = host.entry(0);
        compare(type_of(shown(entry)), "ThinkingBlock");
        const blocks = Rows.blocks_model(harness, [{
                    "kind": 0,
                    "text": "Hel",
                    "styled": Rows.styled("Hel")
                }]);
        harness.set_row(model, 0, Rows.item_values(harness, {
                    "kind": 1,
                    "text": "Hel",
                    "streaming": true,
                    "blocks": blocks
                }));
        compare(host.entry(0), entry, "the row stays");
        const answer = shown(entry);
        compare(type_of(answer), "AssistantMessage");

        // The answer grows in place: the same answer, the same block.
        const block = first_block(answer);
        for (const text of ["Hello", "Hello, wor", "Hello, world."]) {
            harness.set_row(blocks, 0, [0, "", Rows.styled(text), text, null, 0, false]);
            harness.set_row(model, 0, Rows.item_values(harness, {
                        "kind": 1,
                        "text": text,
                        "streaming": true,
                        "blocks": blocks
                    }));
            verify(shown(entry) === answer, "same answer for " + text);
            verify(first_block(answer) === block, "same block for " + text);
        }
        harness.set_row(model, 0, Rows.item_values(harness, {
                    "kind": 5,
                    "text": "a notice"
                }));
        verify(shown(entry) !== answer, "the answer is gone");
    }

    function test_scrolled_away_and_back_keeps_state_and_plays_no_entrance_again() {
        const rows = [];
        for (let i = 0; i < 5000; ++i)
            rows.push(i % 2 === 0 ? {
                    "kind": 2,
                    "text": "thinking " + i
                } : {
                    "kind": 0,
                    "text": "message " + i
                });
        const list = createTemporaryObject(list_component, test);
        list.model = Rows.items_model(harness, rows);
        list.currentIndex = -1; // the current row would stay
        waitForRendering(list);
        const first_serial = list.itemAtIndex(0).serial;
        mouseClick(shown(list.itemAtIndex(0)), 38 + 20, 6);
        verify(shown(list.itemAtIndex(0)).expanded);
        tryCompare(shown(list.itemAtIndex(1)), "appear", 1);
        list.positionViewAtIndex(4999, ListView.End);
        waitForRendering(list);
        verify(list.itemAtIndex(0) === null, "the first rows are gone");
        // Rows out of view go once nothing refers to their model objects any more.
        gc();
        wait(0);
        list.positionViewAtIndex(0, ListView.Beginning);
        waitForRendering(list);
        verify(list.itemAtIndex(0).serial !== first_serial, "a new row");
        verify(shown(list.itemAtIndex(0)).expanded, "still expanded");
        compare(shown(list.itemAtIndex(1)).appear, 1, "no entrance again");
    }

    // A long answer the list lets go and makes again stands as high as it stood from the
    // start, though its blocks come in over frames: rows made asynchronously around the view
    // get their component later, and a row shorter for a while moves the rows after it and
    // the end of the list, which makes the list let its rows go and make them again.
    function test_an_answer_made_again_is_as_high_as_it_was() {
        const blocks = [];
        for (let i = 0; i < 1500; ++i) {
            const text = "Paragraph " + i + ": " + "words that wrap ".repeat(i % 17);
            blocks.push({
                    "kind": 0,
                    "text": text,
                    "styled": Rows.styled(text)
                });
        }
        const rows = [{
                "kind": 0,
                "text": "a long answer, please"
            }, {
                "kind": 1,
                "blocks": blocks
            }];
        for (let i = 0; i < 100; ++i)
            rows.push({
                    "kind": 0,
                    "text": "message " + i
                });
        const list = createTemporaryObject(list_component, test);
        list.model = Rows.items_model(harness, rows);
        list.currentIndex = -1; // the current row would stay
        const block_list = () => findChild(list.itemAtIndex(1), "block_list");
        tryVerify(() => block_list() && block_list().waiting_count === 0, 20000, "the answer's blocks all came in");
        const height = list.itemAtIndex(1).height;
        verify(height > 20000, "a long answer: " + height);
        list.positionViewAtIndex(rows.length - 1, ListView.End);
        waitForRendering(list);
        gc();
        wait(0);
        verify(list.itemAtIndex(1) === null, "the answer is gone");
        // Just above the view: made asynchronously, as the list makes the rows around it.
        list.made_heights = {};
        list.positionViewAtIndex(2, ListView.Beginning);
        list.contentY -= 1;
        tryVerify(() => list.made_heights[1] !== undefined, 20000, "made again around the view");
        compare(list.made_heights[1], height, "as high as it was as it was made");
        tryVerify(() => block_list() && block_list().waiting_count === 0, 20000, "the blocks came in again");
        compare(list.itemAtIndex(1).height, height, "as high as it was once its blocks came in");
        list.positionViewAtIndex(rows.length - 1, ListView.End);
        waitForRendering(list);
        gc();
        wait(0);
        verify(list.itemAtIndex(1) === null, "gone again");
        list.positionViewAtIndex(1, ListView.End);
        compare(list.itemAtIndex(1).height, height, "made in view: as high as it was at once");
    }
}
