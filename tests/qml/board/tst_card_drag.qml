import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "BoardCardDrag"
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

    property KanbanBoard board: null

    function card_item(id) {
        for (let i = 0; i < board.card_repeater.count; ++i) {
            const item = board.card_at(i);
            if (item && item.card_id === id)
                return item;
        }
        return null;
    }
    // The centre of a card in the board's coordinates.
    function centre_of(card) {
        return card.mapToItem(board, card.width / 2, card.height / 2);
    }
    function make_board(b) {
        fixture.show(b);
        board = createTemporaryObject(board_component, test) as KanbanBoard;
        waitForRendering(board);
        fixture.clear();
    }
    function init() {
        fixture.reset();
    }
    function drag_through(card, steps) {
        const from = centre_of(card);
        mousePress(board, from.x, from.y);
        let at = from;
        for (const step of steps) {
            at = Qt.point(from.x + step[0], from.y + step[1]);
            mouseMove(board, at.x, at.y);
        }
        return at;
    }

    // The centre of a 231 px card in column 0 is at x 135.5; 256 is still over To do, 258
    // over In progress.
    function test_press_move_release_data() {
        return [{
                "tag": "a click opens once",
                "steps": [],
                "calls": ['open_card("c1")']
            }, {
                "tag": "6 px in all is still a click",
                "steps": [[3, 0], [3, 3]],
                "calls": ['open_card("c1")']
            }, {
                "tag": "7 px starts a drag; the click is ignored and the card moves in its own column",
                "steps": [[4, 3]],
                "calls": ['move_card("c1", 0)']
            }, {
                "tag": "centre at 256: To do",
                "steps": [[4, 3], [120.5, 3]],
                "calls": ['move_card("c1", 0)']
            }, {
                "tag": "centre at 258: In progress",
                "steps": [[4, 3], [122.5, 3]],
                "calls": ['move_card("c1", 1)']
            }, {
                "tag": "far right of the board: Done",
                "steps": [[10, 0], [900, 0]],
                "calls": ['move_card("c1", 3)']
            }, {
                "tag": "far left and below its lane: To do",
                "steps": [[-10, 0], [-300, 400]],
                "calls": ['move_card("c1", 0)']
            }];
    }
    function test_press_move_release(data) {
        make_board({
                "cards": [{
                        "id": "c1"
                    }]
            });
        const card = card_item("c1");
        const at = drag_through(card, data.steps);
        mouseRelease(board, at.x, at.y);
        compare(fixture.calls, data.calls);
        compare(board.drop_column, -1);
        compare(board.drag_project, "");
        verify(!card.dragging);
    }

    function test_drop_target_follows_the_centre() {
        make_board({
                "cards": [{
                        "id": "c1"
                    }]
            });
        const card = card_item("c1");
        const from = centre_of(card);
        mousePress(board, from.x, from.y);
        mouseMove(board, from.x + 10, from.y);
        compare(board.drop_column, 0);
        compare(board.drag_project, "general");
        mouseMove(board, from.x + 250, from.y);
        compare(board.drop_column, 1);
        mouseMove(board, from.x + 490, from.y + 30);
        compare(board.drop_column, 2);
        verify(card.dragging);
        compare(card.z, 100);
        mouseRelease(board, from.x + 490, from.y + 30);
        compare(board.drop_column, -1);
        compare(fixture.calls, ['move_card("c1", 2)']);
    }

    // The board's scrolled content clips at its edges: a card dragged past its left edge is
    // still drawn there, over what lies beside the board, until it is dropped.
    function test_a_dragged_card_shows_past_the_board_edge() {
        fixture.show({
                "cards": [{
                        "id": "c1"
                    }]
            });
        board = createTemporaryObject(board_component, test, {
                "x": 300,
                "width": 700
            }) as KanbanBoard;
        waitForRendering(board);
        fixture.clear();
        const card = card_item("c1");
        const from = centre_of(card);
        const beside = board.mapToItem(test, from.x - 280, from.y);
        verify(beside.x < 300);
        const before = grabImage(test).pixel(beside.x, beside.y);
        const at = drag_through(card, [[4, 3], [-280, 0]]);
        verify(card.dragging);
        waitForRendering(test);
        const image = findChild(test.Window.contentItem, "dragged_card_image");
        verify(image, "the dragged card is drawn over the window");
        verify(!Qt.colorEqual(grabImage(test).pixel(beside.x, beside.y), before), "the card shows beside the board");
        mouseRelease(board, at.x, at.y);
        compare(fixture.calls, ['move_card("c1", 0)']);
        tryVerify(() => findChild(test.Window.contentItem, "dragged_card_image") === null);
    }

    // Only the areas of the dragged card's own lane light up, and only the one under it.
    function test_only_the_area_under_the_card_lights() {
        make_board({
                "lanes": [{
                        "id": "general",
                        "y": 0,
                        "counts": [1, 0, 0, 0]
                    }, {
                        "id": "p2",
                        "name": "Second",
                        "y": 176,
                        "counts": [0, 0, 0, 0]
                    }],
                "content_height": 352,
                "cards": [{
                        "id": "c1"
                    }]
            });
        const card = card_item("c1");
        const from = centre_of(card);
        mousePress(board, from.x, from.y);
        mouseMove(board, from.x + 10, from.y);
        mouseMove(board, from.x + 490, from.y + 200);
        const lit = [];
        for (let l = 0; l < board.lane_repeater.count; ++l) {
            const lane = board.lane_at(l);
            for (let c = 0; c < 4; ++c) {
                const area = findChild(lane, "lane_column_" + c);
                if (area.drop_target)
                    lit.push(l + ":" + c);
            }
        }
        compare(lit, ["0:2"]);
        mouseRelease(board, from.x + 490, from.y + 200);
        compare(board.drop_column, -1);
    }

    // A 40 px vertical pull: either the card holds the pointer and drops in its own column,
    // or the scrolling takes it and the card is left as it was; either way a later click opens.
    function test_vertical_drag_in_the_scroll_area_data() {
        const steps = dy => Array.from({
                    "length": 20
                }, (_, i) => [0, dy * (i + 1) / 20]);
        return [{
                "tag": "up in one move",
                "steps": [[0, -40]]
            }, {
                "tag": "down in one move",
                "steps": [[0, 40]]
            }, {
                "tag": "up in 2 px steps",
                "steps": steps(-40)
            }, {
                "tag": "down in 2 px steps",
                "steps": steps(40)
            }];
    }
    function test_vertical_drag_in_the_scroll_area(data) {
        make_board({
                "content_height": 1400,
                "cards": [{
                        "id": "c1",
                        "y": 300
                    }]
            });
        board.scroll.contentY = 100;
        const card = card_item("c1");
        const from = centre_of(card);
        mousePress(board, from.x, from.y);
        for (const step of data.steps)
            mouseMove(board, from.x + step[0], from.y + step[1], 5, Qt.LeftButton);
        const last = data.steps[data.steps.length - 1];
        mouseRelease(board, from.x + last[0], from.y + last[1]);
        verify(fixture.calls.every(call => call === 'move_card("c1", 0)'), fixture.calls.join());
        tryCompare(card, "dragging", false);
        compare(board.drop_column, -1);
        compare(board.drag_project, "");
        compare(card.z, 1);
        tryCompare(board.scroll, "moving", false);
        fixture.clear();
        const centre = centre_of(card);
        mouseClick(board, centre.x, centre.y);
        compare(fixture.calls, ['open_card("c1")']);
    }

    function test_a_drag_called_off_resets_the_drop_state_data() {
        return [{
                "tag": "the row is removed",
                "call_off": () => harness.remove_rows(MainWindow.cards, 0, 1)
            }, {
                "tag": "the account is signed out",
                "call_off": () => harness.set_state("account_state", AccountState.SignedOut)
            }, {
                "tag": "the board is hidden",
                "call_off": () => board.visible = false
            }, {
                "tag": "the card starts leaving",
                "call_off": () => harness.set_row(MainWindow.cards, 0, fixture.card({
                                "id": "c1",
                                "leaving": true
                            }))
            }];
    }
    function test_a_drag_called_off_resets_the_drop_state(data) {
        make_board({
                "cards": [{
                        "id": "c1"
                    }]
            });
        const card = card_item("c1");
        const from = centre_of(card);
        mousePress(board, from.x, from.y);
        mouseMove(board, from.x + 10, from.y);
        mouseMove(board, from.x + 250, from.y);
        compare(board.drop_column, 1);
        data.call_off();
        compare(board.drop_column, -1);
        compare(board.drag_project, "");
        mouseMove(board, from.x + 490, from.y);
        compare(board.drop_column, -1);
        mouseRelease(board, from.x + 490, from.y);
        compare(fixture.calls, []);
    }

    // A card pressed while it still glides back keeps the pressed point under the pointer.
    function test_press_while_gliding_keeps_the_grabbed_point() {
        MainWindow.theme.reduced_motion = false;
        make_board({
                "cards": [{
                        "id": "c1"
                    }]
            });
        const card = card_item("c1");
        tryCompare(card, "opacity", 1);
        const from = centre_of(card);
        mousePress(board, from.x, from.y);
        mouseMove(board, from.x + 10, from.y);
        mouseMove(board, from.x + 400, from.y + 60);
        mouseRelease(board, from.x + 400, from.y + 60);
        wait(100);
        const pressed_x = card.x;
        const pressed_y = card.y;
        verify(pressed_x > card.column_x + 20, "still gliding: " + pressed_x);
        const press = card.parent.mapToItem(board, pressed_x + 40, pressed_y + 30);
        mousePress(board, press.x, press.y);
        mouseMove(board, press.x + 7, press.y);
        verify(card.dragging);
        verify(Math.abs(card.x - (pressed_x + 7)) < 0.5, "the card left the pointer: " + card.x + " for " + (pressed_x + 7));
        verify(Math.abs(card.y - pressed_y) < 0.5, "the card left the pointer: " + card.y + " for " + pressed_y);
        mouseRelease(board, press.x + 7, press.y);
    }

    function test_no_drag_or_open_while_confirming_or_editing_data() {
        return [{
                "tag": "confirming a delete",
                "row": {
                    "id": "c1",
                    "column": 3
                },
                "confirming": true
            }, {
                "tag": "editing",
                "row": {
                    "id": "c1",
                    "editing": true,
                    "height": 176
                },
                "confirming": false
            }];
    }
    function test_no_drag_or_open_while_confirming_or_editing(data) {
        make_board({
                "cards": [data.row]
            });
        const card = card_item("c1");
        card.confirming = data.confirming;
        const spot = card.mapToItem(board, 8, card.height / 2);
        mouseClick(board, spot.x, spot.y);
        mousePress(board, spot.x, spot.y);
        mouseMove(board, spot.x + 10, spot.y);
        mouseMove(board, spot.x + 300, spot.y);
        verify(!card.dragging);
        compare(board.drop_column, -1);
        mouseRelease(board, spot.x + 300, spot.y);
        compare(fixture.calls, []);
    }
}
