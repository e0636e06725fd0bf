import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "BoardCardButtons"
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
    property BoardCard card: null

    function make_board(row) {
        fixture.show({
                "cards": [row]
            });
        board = createTemporaryObject(board_component, test) as KanbanBoard;
        waitForRendering(board);
        card = board.card_at(0);
        fixture.clear();
    }
    function centre_in_board(item) {
        return item.mapToItem(board, item.width / 2, item.height / 2);
    }
    function hover(item) {
        const at = centre_in_board(item);
        mouseMove(board, at.x, at.y);
        return at;
    }
    function init() {
        fixture.reset();
    }

    function test_the_pencil_shows_only_while_the_card_is_hovered() {
        make_board({
                "id": "c1"
            });
        const pencil = findChild(card, "edit_icon_button");
        mouseMove(board, 2, 2);
        compare(pencil.face.opacity, 0);
        const spot = pencil.mapToItem(board, 11, 11);
        // An unseen pencil takes no click: the card opens instead.
        mouseClick(board, spot.x, spot.y);
        compare(fixture.calls, ['open_card("c1")']);
        fixture.clear();
        hover(card.title_text);
        verify(card.hovered);
        tryCompare(pencil.face, "opacity", 1);
        // From the card onto the pencil: the card stays hovered and the pencil seen.
        mouseMove(board, spot.x, spot.y);
        verify(card.hovered);
        verify(card.action_hovered);
        compare(pencil.face.opacity, 1);
        mouseClick(board, spot.x, spot.y);
        compare(fixture.calls, ['edit_card("c1")']);
        verify(!card.action_hovered);
    }

    // Unseen, the pencil and the archive box still answer assistive technology's press.
    function test_press_without_the_pointer_data() {
        return [{
                "tag": "pencil",
                "button": "edit_icon_button",
                "call": 'edit_card("c1")'
            }, {
                "tag": "archive",
                "button": "archive_button",
                "call": 'archive_card("c1")'
            }];
    }
    function test_press_without_the_pointer(data) {
        make_board({
                "id": "c1",
                "column": 3
            });
        mouseMove(board, 2, 2);
        verify(!card.hovered);
        const button = findChild(card, data.button);
        compare(button.Accessible.role, Accessible.Button);
        button.Accessible.pressAction();
        compare(fixture.calls, [data.call]);
    }

    function test_done_only_buttons_data() {
        return [0, 1, 2, 3].map(column => ({
                        "tag": "column " + column,
                        "column": column,
                        "done": column === 3
                    }));
    }
    function test_done_only_buttons(data) {
        make_board({
                "id": "c1",
                "column": data.column
            });
        compare(findChild(card, "archive_button").visible, data.done);
        compare(findChild(card, "delete_control").active, data.done);
        verify(findChild(card, "edit_button").visible);
    }

    // The card's own buttons are rounded less than the board's plus buttons.
    function test_corner_radii() {
        make_board({
                "id": "c1",
                "column": 3
            });
        compare(findChild(findChild(card, "edit_icon_button"), "button_body").radius, 6);
        compare(findChild(findChild(card, "archive_button"), "button_body").radius, 6);
        compare(findChild(findChild(board, "column_new_card_button"), "button_body").radius, 7);
    }

    function test_archive() {
        make_board({
                "id": "c1",
                "column": 3
            });
        const archive = findChild(card, "archive_button");
        mouseMove(board, 2, 2);
        verify(archive.visible);
        const at = centre_in_board(archive);
        mouseClick(board, at.x, at.y);
        compare(fixture.calls, ['archive_card("c1")']);
    }

    function test_delete_question_data() {
        return [{
                "tag": "Keep",
                "choice": "keep_button",
                "calls": []
            }, {
                "tag": "Delete",
                "choice": "delete_button",
                "calls": ['delete_card("c1")']
            }];
    }
    function test_delete_question(data) {
        make_board({
                "id": "c1",
                "column": 3
            });
        const control = findChild(card, "delete_control").item as CardDeleteConfirm;
        const trash = control.trash;
        hover(trash);
        verify(card.action_hovered);
        const at = centre_in_board(trash);
        mouseClick(board, at.x, at.y);
        verify(card.confirming);
        compare(fixture.calls, []);
        verify(!findChild(card, "edit_button").visible);
        verify(!findChild(card, "archive_button").visible);
        compare(control.width, 48);
        // The trash is gone: a second click on its place is taken by a choice or nothing.
        verify(!trash.enabled);
        const choice = findChild(card, data.choice);
        const choice_at = centre_in_board(choice);
        mouseClick(board, choice_at.x, choice_at.y);
        compare(fixture.calls, data.calls);
        verify(!card.confirming);
        verify(findChild(card, "edit_button").visible);
        verify(findChild(card, "archive_button").visible);
    }

    // Assistive technology presses Delete and Keep as clicks.
    function test_accessible_choices() {
        make_board({
                "id": "c1",
                "column": 3
            });
        const control = findChild(card, "delete_control").item as CardDeleteConfirm;
        card.confirming = true;
        control.delete_button.click();
        compare(fixture.calls, ['delete_card("c1")']);
        compare(control.delete_button.Accessible.name, "Delete");
        compare(control.keep_button.Accessible.name, "Keep");
    }
}
