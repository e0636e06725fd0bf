import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "BoardProjectMenu"
    when: windowShown
    visible: true
    width: 900
    height: 600

    BoardFixture {
        id: fixture
    }
    Component {
        id: board_component
        BoardUnderTest {
            width: 900
            height: 600
        }
    }

    property KanbanBoard board: null

    function make_board(b) {
        fixture.show(b);
        board = createTemporaryObject(board_component, test) as KanbanBoard;
        waitForRendering(board);
        fixture.clear();
    }
    function open_menu() {
        mouseClick(board.filter_button);
        const menu = board.menu_popup as BoardProjectMenu;
        verify(menu);
        tryCompare(menu, "opened", true);
        return menu;
    }
    function projects(n) {
        const rows = [["", "All projects"]];
        for (let i = 0; i < n; ++i)
            rows.push(["p" + i, "Project " + i]);
        return rows;
    }
    function init() {
        fixture.reset();
    }
    function cleanup() {
        if (board && board.menu_popup)
            board.menu_popup.close();
        harness.raised.disconnect(swap_the_filter);
    }

    function test_two_clicks_leave_one_menu() {
        make_board({});
        const first = open_menu();
        const second = open_menu();
        verify(first !== second);
        tryVerify(() => !first || !first.visible);
        verify(second.visible);
        compare(second.width, 240);
        compare(second.height, 34 * 2 + 10);
    }

    function swap_the_filter(name, args) {
        if (name === "set_kanban_project") {
            harness.set_state("project_filter", fixture.filter(projects(3)));
            harness.set_state("board_filter_id", args[0]);
        }
    }
    function test_choosing_while_the_entries_are_replaced() {
        failOnWarning(/.*/);
        make_board({
                "filter": projects(2)
            });
        const menu = open_menu();
        harness.raised.connect(swap_the_filter);
        const option = menu.option_repeater.itemAt(2);
        mouseClick(option);
        compare(fixture.calls, ['set_kanban_project("p1")']);
        tryVerify(() => !board.menu_popup || !board.menu_popup.visible);
    }

    // Two projects of one name: only the one the board shows is checked.
    function test_one_check_mark_for_two_projects_of_one_name_data() {
        return [{
                "tag": "the second one",
                "filter_id": "p2",
                "checked": [false, false, true]
            }, {
                "tag": "all projects",
                "filter_id": "",
                "checked": [true, false, false]
            }];
    }
    function test_one_check_mark_for_two_projects_of_one_name(data) {
        make_board({
                "filter": [["", "All projects"], ["p1", "Alpha"], ["p2", "Alpha"]],
                "filter_id": data.filter_id,
                "filter_name": data.filter_id === "" ? "All projects" : "Alpha"
            });
        const menu = open_menu();
        const checked = [0, 1, 2].map(i => (menu.option_repeater.itemAt(i) as BoardProjectOption).chosen);
        compare(checked, data.checked);
        const weights = [0, 1, 2].map(i => (menu.option_repeater.itemAt(i) as BoardProjectOption).name_text.font.weight === Font.DemiBold);
        compare(weights, data.checked);
    }

    function test_a_long_list_scrolls_within_the_window() {
        make_board({
                "filter": projects(30)
            });
        const menu = open_menu();
        verify(menu.y + menu.height <= test.height, "the menu ends at " + (menu.y + menu.height));
        const list = menu.list;
        list.contentY = list.contentHeight - list.height;
        const last = menu.option_repeater.itemAt(30) as BoardProjectOption;
        const at = last.mapToItem(test, last.width / 2, last.height / 2);
        verify(at.y > 0 && at.y < test.height, "the last entry is at " + at.y);
        mouseClick(test, at.x, at.y);
        compare(fixture.calls, ['set_kanban_project("p29")']);
    }

    // Any click closes the menu: one on its padding, above the first entry, too.
    function test_a_click_between_the_entries_closes_the_menu() {
        make_board({});
        const menu = open_menu();
        mouseClick(menu.list, 120, 3);
        tryVerify(() => !board.menu_popup || !board.menu_popup.visible);
        compare(fixture.calls, []);
    }

    // Another view in front: the menu goes, and none opens until the board is back.
    function test_the_menu_goes_with_its_board() {
        make_board({});
        const menu = open_menu();
        board.in_front = false;
        tryVerify(() => !board.menu_popup);
        verify(menu === null || !menu.visible);
        board.open_project_menu();
        verify(!board.menu_popup);
        board.in_front = true;
        open_menu();
    }

    function test_escape_closes_the_menu() {
        make_board({});
        const menu = open_menu();
        keyClick(Qt.Key_Escape);
        tryVerify(() => !board.menu_popup || !board.menu_popup.visible);
        compare(fixture.calls, []);
        verify(menu === null || !menu.visible);
    }
}
