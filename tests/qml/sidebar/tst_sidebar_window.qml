import QtQuick
import QtTest
import Orilo
import "../main_window_layout"

// The sidebar's parts inside the real window: their actions reach the public
// callbacks through the window's own handlers.
TestCase {
    id: test

    name: "SidebarWindow"
    when: windowShown

    property var window: null

    WindowFixture {
        id: fixture
    }
    Component {
        id: main_component
        Main {
        }
    }

    function init() {
        fixture.reset();
        harness.set_state("account_email", "ana@example.com");
        window = createTemporaryObject(main_component, test);
        fixture.show_window(test, window);
    }
    function part(name) {
        const found = findChild(window.contentItem, name);
        verify(found, name);
        return found;
    }
    function show_rows(rows) {
        harness.set_state("conversations", harness.make_model(["id", "title", "kind", "count"], rows));
        waitForRendering(window.contentItem);
        return part("project_list");
    }

    // A click on a row by kind reaches its public callback; selecting from the
    // usage panel sees the classic view.
    function test_row_click_data() {
        return [{
                "tag": "project header",
                "index": 0,
                "view": 1,
                "calls": ['toggle_project("p")'],
                "views": [1]
            }, {
                "tag": "conversation from the usage panel",
                "index": 1,
                "view": 2,
                "calls": ['select_conversation("c")'],
                "views": [0]
            }, {
                "tag": "archived header",
                "index": 2,
                "view": 0,
                "calls": ['toggle_archived()'],
                "views": [0]
            }, {
                "tag": "archived conversation from the usage panel",
                "index": 3,
                "view": 2,
                "calls": ['select_conversation("a")'],
                "views": [0]
            }];
    }
    function test_row_click(data) {
        const list = show_rows([["p", "Project", 0, 1], ["c", "Notes", 1, 0], ["archived", "Archived", 2, 1], ["a", "Old", 3, 0]]);
        MainWindow.view = data.view;
        fixture.clear();
        mouseClick(list.itemAtIndex(data.index), 80, 15);
        compare(fixture.calls, data.calls);
        compare(fixture.views, data.views);
    }

    // The header's New conversation button leaves the usage panel first.
    function test_header_new_conversation_from_the_usage_panel() {
        const list = show_rows([["p", "Project", 0, 0]]);
        MainWindow.view = 2;
        fixture.clear();
        findChild(list.itemAtIndex(0), "add_button").click();
        compare(fixture.calls, ['new_conversation("p")']);
        compare(fixture.views, [0]);
    }

    // A right press near the window's foot clamps the menu's top.
    function test_menu_near_the_foot() {
        const rows = [];
        for (let i = 0; i < 40; ++i)
            rows.push(["c" + i, "Conversation " + i, 1, 0]);
        const list = show_rows(rows);
        list.positionViewAtEnd();
        waitForRendering(list);
        const last = list.itemAtIndex(39);
        verify(last);
        mouseClick(last, 30, 20, Qt.RightButton);
        compare(fixture.calls, []);
        compare(WindowState.menu_target.id, "c39");
        compare(WindowState.window_height, window.height);
        compare(WindowState.menu_y, window.height - 190);
        compare(WindowState.menu_x, 30 + last.mapToItem(null, 0, 0).x - WindowState.sidebar_origin.x);
    }

    // The footer opens the usage panel without storing the view.
    function test_footer_opens_the_usage_panel() {
        const footer = part("plan_usage_footer").item;
        verify(footer);
        fixture.clear();
        mouseClick(footer, 60, 10);
        compare(fixture.calls, ['usage_opened()']);
        compare(fixture.views, [2]);
        compare(MainWindow.view, 2);
    }

    // The view switch's options sit at y 0, 95 × 34, with their icons at y 10.
    function test_view_switch_options_geometry() {
        const row = findChild(part("view_switch"), "view_switch_options");
        compare(row.y, 0);
        const cells = Array.from(row.children).filter(child => child.label !== undefined);
        compare(cells.length, 2);
        cells.forEach((cell, i) => {
                compare(cell.mapToItem(part("view_switch"), 0, 0).x, 3 + 95 * i);
                compare(cell.width, 95);
                compare(cell.height, 34);
                compare(findChild(cell, "view_option_icon").y, 10);
            });
        fixture.clear();
        mouseClick(cells[1], 47, 17);
        compare(fixture.calls, ['set_view(1)']);
        compare(fixture.views, [1]);
    }
}
