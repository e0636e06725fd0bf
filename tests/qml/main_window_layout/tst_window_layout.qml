import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    property var window: null

    function init() {
        fixture.reset();
        window = createTemporaryObject(main_component, test);
        fixture.show_window(test, window);
    }
    function part(name) {
        const found = findChild(window.contentItem, name);
        verify(found, name);
        return found;
    }
    function in_window(item) {
        return item.mapToItem(null, 0, 0);
    }

    function test_geometry_data() {
        return [{
                "tag": "minimum 900 x 600",
                "width": 900,
                "height": 600,
                "view_switch_x": 185
            }, {
                "tag": "preferred 1280 x 820",
                "width": 1280,
                "height": 820,
                "view_switch_x": 20 + (1280 - 264 - 318) / 2 + 6
            }];
    }
    function test_geometry(data) {
        window.width = data.width;
        window.height = data.height;
        tryCompare(window.contentItem, "width", data.width);
        tryCompare(window.contentItem, "height", data.height);
        const sidebar = part("sidebar");
        compare(sidebar.width, 264);
        compare(sidebar.height, data.height);
        compare(part("sidebar_edge").x, 263);
        const main_column = part("main_column");
        compare(main_column.x, 264);
        compare(main_column.width, data.width - 264);
        const header = part("header");
        compare(header.height, 56);
        compare(part("header_border").y, 55);
        const view_switch = part("view_switch");
        compare(view_switch.x, data.view_switch_x);
        compare(view_switch.y, 11);
        compare(view_switch.width, 196);
        compare(view_switch.height, 34);
        compare(part("theme_button").x, data.width - 264 - 84);
        compare(part("settings_button").x, data.width - 264 - 46);
        const content = part("content_area");
        compare(in_window(content).y, 56);
        compare(content.height, data.height - 56);
        compare(content.width, data.width - 264);
        // The sidebar column: children at x 12, 240 wide, padding 16 / 12.
        const brand = part("brand_row");
        compare(brand.x, 12);
        compare(brand.y, 16);
        compare(part("new_conversation_button").y, 16 + brand.height + 6);
        compare(part("new_conversation_button").width, 240);
        const projects = part("projects_header");
        const list = part("project_list");
        // With the entry closed the list begins two spacings below the header.
        compare(list.y, projects.y + projects.height + 12);
        const account = part("account_row");
        compare(account.y + account.height, data.height - 12);
        // No plan-usage footer while not signed in with an address.
        compare(part("sidebar_divider").y, account.y - 6 - 1);
        compare(list.y + list.height, account.y - 6 - 1 - 6);
    }

    function test_plan_usage_footer_takes_its_cell() {
        harness.set_state("account_email", "ana@example.com");
        const account = part("account_row");
        const footer = part("plan_usage_footer");
        verify(footer.height > 0);
        compare(footer.y, account.y - 6 - footer.height);
        compare(part("sidebar_divider").y, footer.y - 6 - 1);
    }

    function test_account_name_is_centred_alone() {
        const account = part("account_row");
        compare(account.height, 28 + 12);
        const name = part("account_name");
        compare(name.mapToItem(account, 0, 0).y, 6 + (28 - name.height) / 2);
        harness.set_state("account_plan", "Pro");
        verify(account.height >= 40);
        verify(name.mapToItem(account, 0, 0).y < 6 + (28 - name.height) / 2);
    }

    // The plan fills the line literally: no `$` pattern of a replace is expanded.
    function test_plan_line_data() {
        return [{
                "tag": "a plan",
                "plan": "Pro",
                "text": "Plan Pro"
            }, {
                "tag": "dollar ampersand",
                "plan": "$&",
                "text": "Plan $&"
            }, {
                "tag": "dollar patterns",
                "plan": "$$ $` $' $1",
                "text": "Plan $$ $` $' $1"
            }];
    }
    function test_plan_line(data) {
        harness.set_state("account_plan", data.plan);
        const line = part("account_plan_line");
        compare(line.text, data.text);
        compare(line.Accessible.name, data.text);
    }

    function test_project_list_height_data() {
        return [{
                "tag": "no projects",
                "kinds": []
            }, {
                "tag": "one project",
                "kinds": [0]
            }, {
                "tag": "a project, a conversation, archived",
                "kinds": [0, 1, 2, 3]
            }];
    }
    function test_project_list_height(data) {
        harness.set_state("conversations", fixture.conversation_rows(data.kinds));
        const list = part("project_list");
        if (data.kinds.length === 0) {
            tryCompare(list, "preferred_height", 90);
            verify(part("no_projects_cell").visible);
        } else {
            let sum = 0;
            let entries = 0;
            const column = list.contentItem;
            for (let i = 0; i < column.children.length; ++i) {
                const child = column.children[i];
                if (child.row !== undefined && child.visible) {
                    sum += child.height;
                    entries += 1;
                }
            }
            compare(entries, data.kinds.length);
            tryCompare(list, "preferred_height", sum + 2 * (entries - 1));
            verify(!part("no_projects_cell").visible);
        }
    }

    function test_view_switch_highlight_data() {
        return [{
                "tag": "classic",
                "view": 0,
                "x": 3,
                "opacity": 1
            }, {
                "tag": "kanban",
                "view": 1,
                "x": 98,
                "opacity": 1
            }, {
                "tag": "plan usage keeps the kanban place, hidden",
                "view": 2,
                "x": 98,
                "opacity": 0
            }, {
                "tag": "out of range is clamped and hidden",
                "view": 7,
                "x": 98,
                "opacity": 0
            }];
    }
    function test_view_switch_highlight(data) {
        MainWindow.view = data.view;
        const highlight = part("view_switch_highlight");
        compare(highlight.x, data.x);
        compare(highlight.y, 3);
        compare(highlight.width, 95);
        compare(highlight.height, 28);
        compare(highlight.opacity, data.opacity);
        compare(highlight.visible, data.opacity > 0);
    }

    function test_highlight_slides_with_motion() {
        MainWindow.theme.reduced_motion = false;
        const highlight = part("view_switch_highlight");
        MainWindow.view = 1;
        verify(highlight.x < 98);
        tryCompare(highlight, "x", 98, 1000);
    }

    function test_palette_switch_fades_only_the_panel() {
        MainWindow.theme.reduced_motion = false;
        const panel = part("sidebar_panel");
        compare(panel.color, Theme.sidebar_background);
        MainWindow.theme.dark = false;
        verify(!Qt.colorEqual(panel.color, Theme.sidebar_background));
        compare(part("sidebar_edge").color, Theme.divider);
        compare(part("brand_name").color, Theme.text);
        compare(part("projects_caption").color, Theme.text_secondary);
        tryVerify(() => Qt.colorEqual(panel.color, Theme.sidebar_background), 1000);
    }

    function test_theme_icon_follows_dark() {
        const icon = findChild(part("theme_button"), "icon");
        MainWindow.theme.dark = true;
        verify(icon.icon.startsWith("M12 8.5a3.5"));
        compare(icon.rotation, 180);
        MainWindow.theme.dark = false;
        compare(icon.icon, "M19.5 14.5A7.5 7.5 0 0 1 9.5 4.5a7.5 7.5 0 1 0 10 10z");
        compare(icon.rotation, 0);
    }

    name: "WindowLayout"
    when: windowShown

    WindowFixture {
        id: fixture
    }
    Component {
        id: main_component
        Main {
        }
    }
}
