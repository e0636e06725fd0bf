import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "BoardFrame"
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

    function make_board(b, size) {
        fixture.show(b);
        board = createTemporaryObject(board_component, test, size || {}) as KanbanBoard;
        waitForRendering(board);
        fixture.clear();
    }
    function rect_in_board(item) {
        const p = item.mapToItem(board, 0, 0);
        return [p.x, p.y, item.width, item.height];
    }
    function init() {
        fixture.reset();
    }

    function test_columns_at_476() {
        make_board({
                "lanes": [{
                        "height": 200
                    }]
            }, {
                "width": 476
            });
        compare(board.column_width, 100);
        const lane = board.lane_at(0);
        const areas = [0, 1, 2, 3].map(c => rect_in_board(findChild(lane, "lane_column_" + c)));
        compare(areas, [[14, 92 + 36, 112, 156], [126, 128, 112, 156], [238, 128, 112, 156], [350, 128, 112, 156]]);
        const headers = [0, 1, 2, 3].map(c => rect_in_board(board.header_repeater.itemAt(c))[0]);
        compare(headers, [24, 136, 248, 360]);
        const plus = findChild(board.header_repeater.itemAt(0), "column_new_card_button");
        compare(rect_in_board(plus), [102, 65, 22, 22]);
        const lane_plus = findChild(lane, "lane_new_card_button");
        compare([lane_plus.x, lane_plus.y], [94, 9]);
    }

    // The pill grows with its title; the hint ends 20 px before the right edge and gives way
    // only once the spare room is gone.
    function test_header_row() {
        make_board({
                "filter_name": "All projects"
            });
        const pill = board.filter_button;
        const hint = board.hint_text;
        compare(pill.mapToItem(board, 0, 0).x, 20);
        compare(pill.height, 34);
        verify(!hint.truncated);
        compare(hint.mapToItem(board, hint.width, 0).x, 980);
        const short_width = pill.width;
        harness.set_state("board_filter_name", "A project with a name long enough to take the room of the hint");
        tryVerify(() => pill.width > short_width);
        compare(hint.mapToItem(board, hint.width, 0).x, 980);
        harness.set_state("board_filter_name", "A project name so long that it cannot be shown whole in the pill at all, however the row is shared out");
        tryVerify(() => hint.truncated || hint.width === 0);
        verify(pill.mapToItem(board, pill.width, 0).x <= 980);
    }

    function test_lane_header_and_hints_data() {
        return [{
                "tag": "counts 2, 1, 0, 3",
                "counts": [2, 1, 0, 3],
                "total": "6",
                "hints": [false, false, true, false]
            }, {
                "tag": "missing counts are empty columns",
                "counts": [0, 3],
                "total": "3",
                "hints": [true, false, true, true]
            }, {
                "tag": "no counts at all",
                "counts": [],
                "total": "0",
                "hints": [true, true, true, true]
            }, {
                "tag": "the form in To do hides its hint",
                "counts": [0, 0, 0, 0],
                "adding": true,
                "total": "0",
                "hints": [false, true, true, true]
            }];
    }
    function test_lane_header_and_hints(data) {
        make_board({
                "lanes": [{
                        "name": "Alpha",
                        "counts": data.counts,
                        "adding": data.adding || false
                    }]
            });
        const lane = board.lane_at(0);
        compare(findChild(lane, "lane_name").text, "Alpha");
        compare(findChild(lane, "lane_count").text, data.total);
        const hints = [0, 1, 2, 3].map(c => findChild(lane, "lane_column_" + c).hint_shown);
        compare(hints, data.hints);
    }

    function test_drop_hints_stay_inside_their_areas_data() {
        const rows = [];
        for (const language of ["en", "es"])
            for (const width of [1016, 636])
                rows.push({
                        "tag": language + " at " + width,
                        "language": language,
                        "width": width
                    });
        return rows;
    }
    function test_drop_hints_stay_inside_their_areas(data) {
        harness.select_language(data.language);
        make_board({
                "lanes": [{
                        "counts": [0, 0, 0, 0]
                    }]
            }, {
                "width": data.width
            });
        const lane = board.lane_at(0);
        for (const column of [0, 3]) {
            const area = findChild(lane, "lane_column_" + column);
            const hint = findChild(area, "drop_hint");
            verify(hint.visible && hint.text !== "");
            verify(hint.x >= 0 && hint.x + hint.width <= area.width, "column " + column + ": " + hint.x + " + " + hint.width + " in " + area.width);
            verify(hint.y + hint.contentHeight <= area.height, "column " + column + " within the area's height");
            verify(hint.contentWidth <= hint.width + 0.5, "column " + column + ": no line wider than the hint");
            // Wide enough for one line, it keeps to one line.
            if (hint.implicitWidth <= area.width - 16)
                compare(hint.lineCount, 1);
        }
    }

    function test_card_rows_stay_inside_the_card_data() {
        const rows = [];
        for (const width of [1016, 636])
            for (const column of [BoardColumn.Todo, BoardColumn.Done])
                for (const project of ["Docs", "Infrastructure and deployment pipelines"])
                    rows.push({
                            "tag": project + " in column " + column + " at " + width,
                            "width": width,
                            "column": column,
                            "project": project
                        });
        return rows;
    }
    function test_card_rows_stay_inside_the_card(data) {
        make_board({
                "cards": [{
                        "id": "c1",
                        "column": data.column,
                        "project": data.project,
                        "title": "Migrate service number 21 to the new cluster",
                        "folder": "/tmp/a/folder/with/a/long/path"
                    }]
            }, {
                "width": data.width
            });
        const card = board.card_at(0);
        const right = card.width - 12;
        const action_row = findChild(card, "action_row");
        const tag = findChild(card, "project_tag");
        const parts = [findChild(card, "title_text"), card.folder_text, action_row, tag, findChild(card, "edit_button")];
        if (data.column === BoardColumn.Done)
            parts.push(findChild(card, "archive_button"), findChild(card, "delete_control"));
        for (const part of parts) {
            verify(part.visible, part.objectName + " shown");
            const end = part.mapToItem(card, part.width, 0).x;
            verify(end <= right + 0.5, part.objectName + " ends at " + end + ", the card's content at " + right);
        }
        verify(tag.width > 0, "the tag keeps some room");
        if (tag.natural_width + 2 + 22 * (data.column === BoardColumn.Done ? 3 : 1) + 2 * (data.column === BoardColumn.Done ? 3 : 1) <= card.width - 28)
            compare(tag.width, tag.natural_width, "the whole tag where it fits");
    }

    // A lane's counts change in place when the core keeps its row.
    function test_lane_counts_follow_a_kept_row() {
        make_board({
                "lanes": [{
                        "counts": [0, 0, 0, 0]
                    }]
            });
        const lane = board.lane_at(0);
        harness.set_row(MainWindow.lanes, 0, fixture.lane({
                    "counts": [1, 2, 0, 4]
                }));
        compare(findChild(lane, "lane_count").text, "7");
        verify(!findChild(lane, "lane_column_0").hint_shown);
        verify(findChild(lane, "lane_column_2").hint_shown);
    }

    function test_a_filtered_board_has_no_lane_header_and_fills_the_height() {
        make_board({
                "all_projects": false,
                "filter_id": "p1",
                "filter_name": "Alpha",
                "lanes": [{
                        "id": "p1",
                        "name": "Alpha",
                        "height": 150
                    }]
            });
        const lane = board.lane_at(0);
        compare(lane.height, 800 - 104);
        verify(!findChild(lane, "lane_name").parent.parent.visible);
        verify(!findChild(lane, "lane_new_card_button").visible);
        const area = findChild(lane, "lane_column_0");
        compare([area.y, area.height], [0, 800 - 104 - 8]);
        compare(findChild(board.header_repeater.itemAt(0), "column_new_card_button").label, "New card");
    }

    function test_column_counts() {
        make_board({
                "counts": [2, 0, 1, 5]
            });
        const read = () => [0, 1, 2, 3].map(c => (board.header_repeater.itemAt(c) as BoardColumnHeader).count_text.text);
        compare(read(), ["2", "0", "1", "5"]);
        harness.set_state("column_heights", fixture.ints([]));
        compare(read(), ["0", "0", "0", "0"]);
    }

    function test_viewport_height_data() {
        return [{
                "tag": "content 300",
                "content": 300,
                "viewport": 708
            }, {
                "tag": "content 1000",
                "content": 1000,
                "viewport": 1020
            }];
    }
    function test_viewport_height(data) {
        make_board({
                "content_height": data.content
            });
        compare(board.scroll.height, 708);
        compare(board.scroll.contentHeight, data.viewport);
        compare(board.scroll.contentWidth, 1000);
    }

    function test_the_empty_board_gives_way_to_the_form() {
        make_board({
                "cards": []
            });
        verify(board.empty_board.visible);
        compare(rect_in_board(board.empty_board).slice(0, 2), [0, 152]);
        harness.insert_rows(MainWindow.cards, 0, [fixture.card({
                        "id": "new-card",
                        "title": "",
                        "editing": true,
                        "height": 176
                    })]);
        verify(!board.empty_board.visible);
        harness.remove_rows(MainWindow.cards, 0, 1);
        verify(board.empty_board.visible);
    }

    // The To do plus shows the top of the board, where the form opens.
    function test_the_todo_plus_scrolls_only_all_projects_to_the_top_data() {
        return [{
                "tag": "all projects",
                "all_projects": true,
                "filter_id": "",
                "call": 'start_new_card("")',
                "top_after": 0
            }, {
                "tag": "filtered keeps its place",
                "all_projects": false,
                "filter_id": "p1",
                "call": 'start_new_card("p1")',
                "top_after": 400
            }];
    }
    function test_the_todo_plus_scrolls_only_all_projects_to_the_top(data) {
        make_board({
                "all_projects": data.all_projects,
                "filter_id": data.filter_id,
                "content_height": 1500,
                "lanes": [{
                        "id": data.filter_id || "general",
                        "height": 1500
                    }]
            });
        board.scroll.contentY = 400;
        const plus = findChild(board.header_repeater.itemAt(0), "column_new_card_button");
        mouseClick(plus);
        compare(board.scroll.contentY, data.top_after);
        compare(fixture.calls, [data.call]);
    }

    function test_the_lane_plus_starts_a_card_in_its_project() {
        make_board({
                "lanes": [{
                        "id": "p1",
                        "name": "R&D $& Co"
                    }]
            });
        const plus = findChild(board.lane_at(0), "lane_new_card_button");
        compare(plus.Accessible.name, "New card in R&D $& Co");
        mouseClick(plus);
        plus.click();
        compare(fixture.calls, ['start_new_card("p1")', 'start_new_card("p1")']);
    }

    function test_card_geometry() {
        make_board({
                "cards": [{
                        "id": "c1",
                        "column": 2,
                        "y": 46
                    }]
            });
        const card = board.card_at(0);
        compare([card.x, card.y, card.width, card.height], [506, 46, 231, 82]);
    }

    function test_spanish_texts() {
        harness.select_language("es");
        make_board({
                "cards": [{
                        "id": "c1"
                    }]
            });
        compare(board.hint_text.text, "Arrastra las tarjetas entre columnas. Una tarjeta pasa a En revisión cuando Orilo termina.");
        const titles = [0, 1, 2, 3].map(c => (board.header_repeater.itemAt(c) as BoardColumnHeader).title);
        compare(titles, ["Por hacer", "En curso", "En revisión", "Hecho"]);
        compare(board.card_at(0).folder_text.text, "aún sin carpeta");
    }
}
