import QtQuick
import QtTest
import Orilo

// A tall board makes only the cards near its scrolled view; a card that is dragged, asks its
// delete question or is edited stays while it is scrolled away.
TestCase {
    id: test

    name: "BoardFarCards"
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
    readonly property int card_count: 100

    // One lane of cards 94 px apart, all in one column.
    function tall_cards(column) {
        const cards = [];
        for (let i = 0; i < card_count; ++i)
            cards.push({
                    "id": "c" + i,
                    "column": column,
                    "y": 46 + i * 94
                });
        return cards;
    }
    function make_board(column) {
        const height = 46 + card_count * 94 + 22;
        fixture.show({
                "content_height": height,
                "lanes": [{
                        "height": height,
                        "counts": [column === 0 ? card_count : 0, 0, 0, column === 3 ? card_count : 0]
                    }],
                "cards": tall_cards(column)
            });
        board = createTemporaryObject(board_component, test) as KanbanBoard;
        waitForRendering(board);
        fixture.clear();
    }
    function scroll_to(y) {
        board.scroll.contentY = y;
        waitForRendering(board);
    }
    function centre_in_board(item) {
        return item.mapToItem(board, item.width / 2, item.height / 2);
    }
    // Every card that shows some of itself in the scrolled view is made and drawn.
    function verify_the_view_is_filled() {
        for (let i = 0; i < card_count; ++i) {
            const top = 46 + i * 94;
            if (top + 82 > board.view_top && top < board.view_bottom) {
                const card = board.card_at(i);
                verify(card, "card " + i + " is in view");
                verify(card.visible, "card " + i + " is drawn");
            }
        }
    }
    function init() {
        fixture.reset();
    }

    function test_only_cards_near_the_view_are_made() {
        make_board(0);
        verify_the_view_is_filled();
        compare(board.card_at(50), null);
        scroll_to(4400);
        verify_the_view_is_filled();
        verify(board.card_at(50));
        compare(board.card_at(0), null);
        scroll_to(0);
        verify_the_view_is_filled();
        compare(board.card_at(50), null);
    }

    // Only those cards have a place at all: showing the board, and each Tab (which asks every
    // place where it is read), cost what the view shows, not what the board holds.
    function test_places_only_for_the_cards_near_the_view() {
        make_board(0);
        verify(board.card_repeater.count > 0);
        verify(board.card_repeater.count <= 25, board.card_repeater.count + " places for 100 cards");
        scroll_to(4400);
        verify(board.card_repeater.count <= 25, board.card_repeater.count + " places for 100 cards");
        verify(board.card_at(50));
    }

    // A far scroll makes at once only the cards it shows, so its frame comes soon; the cards
    // near the view come over the next frames, and those of a place scrolled past never do.
    function test_cards_beside_the_view_come_after_the_scroll() {
        make_board(0);
        board.scroll.contentY = 4400;
        verify_the_view_is_filled();
        const below = Math.ceil((board.view_bottom - 46) / 94);
        verify(46 + below * 94 < board.load_bottom, "card " + below + " is near the view");
        compare(board.card_at(below), null);
        tryVerify(() => board.card_at(below) !== null);
        board.scroll.contentY = 2200;
        const passed = Math.ceil((board.view_bottom - 46) / 94);
        compare(board.card_at(passed), null);
        board.scroll.contentY = 0;
        verify_the_view_is_filled();
        wait(100);
        compare(board.card_at(passed), null);
        verify(board.card_repeater.count <= 25, board.card_repeater.count + " places for 100 cards");
    }

    function test_only_lanes_near_the_view_are_made() {
        const lanes = [];
        for (let l = 0; l < 30; ++l)
            lanes.push({
                    "id": "p" + l,
                    "name": "Project " + l,
                    "y": l * 176
                });
        fixture.show({
                "content_height": 30 * 176,
                "lanes": lanes
            });
        board = createTemporaryObject(board_component, test) as KanbanBoard;
        waitForRendering(board);
        verify(board.lane_at(0));
        verify(board.lane_at(3));
        compare(board.lane_at(29), null);
        scroll_to(30 * 176 + 20 - board.scroll.height);
        verify(board.lane_at(29));
        compare(board.lane_at(0), null);
        compare(findChild(board.lane_at(29), "lane_name").text, "Project 29");
    }

    // A card made again by scrolling back shows at once; a new card fades in.
    function test_only_new_cards_fade_in() {
        MainWindow.theme.reduced_motion = false;
        make_board(0);
        scroll_to(4400);
        scroll_to(0);
        compare(board.card_at(0).appear, 1);
        harness.insert_rows(MainWindow.cards, 0, [fixture.card({
                        "id": "new",
                        "y": 46
                    })]);
        verify(board.card_at(0).appear < 1);
        tryCompare(board.card_at(0), "appear", 1);
    }

    function test_a_held_card_outlives_the_scroll_data() {
        return [{
                "tag": "dragged",
                "column": 0,
                "hold": card => {
                    const from = centre_in_board(card);
                    mousePress(board, from.x, from.y);
                    mouseMove(board, from.x + 10, from.y);
                    mouseMove(board, from.x + 250, from.y);
                    verify(card.dragging);
                },
                "still": card => card.dragging && board.drop_column === 1,
                "end": card => {
                    const at = card.mapToItem(board, card.width / 2, card.height / 2);
                    mouseRelease(board, at.x, at.y);
                    compare(fixture.calls, ['move_card("c0", 1)']);
                    compare(board.drop_column, -1);
                }
            }, {
                "tag": "asking its delete question",
                "column": 3,
                "hold": card => {
                    const trash = (findChild(card, "delete_control").item as CardDeleteConfirm).trash;
                    const at = centre_in_board(trash);
                    mouseMove(board, at.x, at.y);
                    mouseClick(board, at.x, at.y);
                    verify(card.confirming);
                },
                "still": card => card.confirming,
                "end": card => {
                    const keep = findChild(card, "keep_button");
                    const at = centre_in_board(keep);
                    mouseClick(board, at.x, at.y);
                    verify(!card.confirming);
                    compare(fixture.calls, []);
                }
            }, {
                "tag": "edited",
                "column": 0,
                "hold": card => {
                    harness.set_row(MainWindow.cards, 0, fixture.card({
                                "id": "c0",
                                "y": 46,
                                "editing": true,
                                "height": 176
                            }));
                    tryVerify(() => card.editor_loader.item !== null);
                    const editor = card.editor_loader.item as DetailsEditor;
                    tryVerify(() => editor.title_input.activeFocus);
                    keyClick(Qt.Key_End);
                    keyClick(Qt.Key_X);
                },
                "still": card => card.editor_loader.item && (card.editor_loader.item as DetailsEditor).title_input.text === "Card c0x",
                "end": card => {
                    keyClick(Qt.Key_Return);
                    compare(fixture.calls, ['save_card("c0", "Card c0x", "")']);
                }
            }];
    }
    function test_a_held_card_outlives_the_scroll(data) {
        make_board(data.column);
        const card = board.card_at(0);
        data.hold(card);
        scroll_to(4400);
        verify(board.card_at(0) === card);
        verify(data.still(card));
        scroll_to(0);
        verify(board.card_at(0) === card);
        verify(data.still(card));
        data.end(card);
    }
}
