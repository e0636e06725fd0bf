import QtQuick
import QtTest
import Orilo

// Tab and Shift+Tab reach every card of a board whose lanes are taller than the view, though
// only the cards near the view are made: the next stop is made on request and scrolled to.
TestCase {
    id: test

    name: "BoardTab"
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
    FocusChain {
        id: chain
        window: test.Window.window
    }

    property KanbanBoard board: null
    readonly property int per_column: 40
    readonly property int short_column: 5
    readonly property real lane_height: 46 + per_column * 94 + 22

    // Two lanes; the first has a tall To do ("a") and a short In progress ("k") whose end is
    // far from the next lane, the second a tall To do ("b"). The model lists them a, k, b.
    function make_board() {
        const cards = [];
        const add = (prefix, column, lane, count) => {
            for (let i = 0; i < count; ++i)
                cards.push({
                        "id": prefix + i,
                        "column": column,
                        "y": lane * lane_height + 46 + i * 94
                    });
        };
        add("a", 0, 0, per_column);
        add("k", 1, 0, short_column);
        add("b", 0, 1, per_column);
        fixture.show({
                "content_height": 2 * lane_height,
                "lanes": [{
                        "id": "p0",
                        "name": "Project 0",
                        "height": lane_height,
                        "counts": [per_column, short_column, 0, 0]
                    }, {
                        "id": "p1",
                        "name": "Project 1",
                        "y": lane_height,
                        "height": lane_height,
                        "counts": [per_column, 0, 0, 0]
                    }],
                "cards": cards
            });
        board = createTemporaryObject(board_component, test) as KanbanBoard;
        waitForRendering(board);
    }
    function source_row(id) {
        const base = {
            "a": 0,
            "k": per_column,
            "b": per_column + short_column
        }[id[0]];
        return base + Number(id.slice(1));
    }
    // The id of the card holding the focus, or "" when none does.
    function focused_card() {
        for (let at = test.Window.window.activeFocusItem; at; at = at.parent)
            if (at.objectName === "card_layer")
                return (at.parent as BoardCard).row.id;
        return "";
    }
    function focus_card(id) {
        const row = source_row(id);
        board.scroll.contentY = Math.max(0, cards_y(id) - 200);
        waitForRendering(board);
        const card = board.card_at(row);
        verify(card, id + " is made");
        findChild(card, "card_layer").forceActiveFocus();
        compare(focused_card(), id);
    }
    function cards_y(id) {
        const lane = id[0] === "b" ? 1 : 0;
        return lane * lane_height + 46 + Number(id.slice(1)) * 94;
    }

    function init() {
        fixture.reset();
    }

    function test_tab_goes_on_to_the_next_cards_first_card_data() {
        return [{
                "tag": "to the next column's first card",
                "from": "a39",
                "forward": true,
                "to": "k0"
            }, {
                "tag": "to the next lane's first card",
                "from": "k4",
                "forward": true,
                "to": "b0"
            }, {
                "tag": "back to the previous lane's last card",
                "from": "b0",
                "forward": false,
                "to": "k4"
            }, {
                "tag": "back to the previous column's last card",
                "from": "k0",
                "forward": false,
                "to": "a39"
            }];
    }
    function test_tab_goes_on_to_the_next_cards_first_card(data) {
        make_board();
        focus_card(data.from);
        // Past the card's own buttons and the lane's, to the next card.
        for (let i = 0; i < 12 && [data.from, ""].includes(focused_card()); ++i)
            keyClick(Qt.Key_Tab, data.forward ? Qt.NoModifier : Qt.ShiftModifier);
        compare(focused_card(), data.to);
        const card = board.card_at(source_row(data.to));
        const at = card.mapToItem(board.scroll, 0, 0);
        verify(at.y >= 0 && at.y + card.height <= board.scroll.height, data.to + " is scrolled into view");
    }
}
