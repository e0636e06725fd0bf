import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "SidebarEntry"
    when: windowShown
    visible: true
    width: 300
    height: 500

    SidebarFixture {
        id: fixture
    }
    Component {
        id: list_component
        ProjectList {
            x: 20
            y: 10
            width: 240
            height: 480
        }
    }

    property var list: null

    function init() {
        fixture.reset();
    }
    function show(rows) {
        harness.set_state("conversations", fixture.model(rows));
        list = createTemporaryObject(list_component, test);
        waitForRendering(list);
        return list;
    }
    function entry(index) {
        const found = list.itemAtIndex(index);
        verify(found, "entry " + index);
        return found;
    }
    function part(item, name) {
        const found = findChild(item, name);
        verify(found, name);
        return found;
    }

    // A left click raises exactly the kind's action.
    function test_left_click_by_kind_data() {
        return [{
                "tag": "project header",
                "kind": ConversationKind.ProjectHeader,
                "actions": ['sidebar_toggle_project("r")']
            }, {
                "tag": "conversation",
                "kind": ConversationKind.Conversation,
                "actions": ['sidebar_select("r")']
            }, {
                "tag": "archived header",
                "kind": ConversationKind.ArchivedHeader,
                "actions": ['sidebar_toggle_archived()']
            }, {
                "tag": "archived conversation",
                "kind": ConversationKind.Archived,
                "actions": ['sidebar_select("r")']
            }];
    }
    function test_left_click_by_kind(data) {
        show([{
                    "id": "r",
                    "kind": data.kind,
                    "count": 2
                }]);
        mouseClick(entry(0), 60, 16);
        compare(fixture.actions, data.actions);
    }

    // A right press opens the menu (the window state filled with a copy of the
    // row) and raises no click; the archived header has no menu.
    function test_right_press_by_kind_data() {
        return [{
                "tag": "project header",
                "kind": ConversationKind.ProjectHeader,
                "menu": true
            }, {
                "tag": "conversation",
                "kind": ConversationKind.Conversation,
                "menu": true
            }, {
                "tag": "archived header",
                "kind": ConversationKind.ArchivedHeader,
                "menu": false
            }, {
                "tag": "archived conversation",
                "kind": ConversationKind.Archived,
                "menu": true
            }];
    }
    function test_right_press_by_kind(data) {
        show([{
                    "id": "top",
                    "kind": ConversationKind.ProjectHeader,
                    "count": 1
                }, {
                    "id": "r",
                    "title": "Second",
                    "kind": data.kind,
                    "count": 1
                }]);
        WindowState.sidebar_origin = Qt.point(20, 0);
        const row = entry(1);
        mouseClick(row, 50, 9, Qt.RightButton);
        compare(fixture.actions, []);
        if (!data.menu) {
            compare(WindowState.menu_target, ({}));
            compare(WindowState.menu_confirming, true);
            return;
        }
        compare(WindowState.menu_target.id, "r");
        compare(WindowState.menu_target.title, "Second");
        compare(WindowState.menu_target.kind, data.kind);
        compare(WindowState.menu_confirming, false);
        compare(WindowState.menu_delete_conversations, false);
        compare(WindowState.menu_closing, false);
        const at = row.mapToItem(null, 0, 0);
        compare(WindowState.menu_x, 50 + at.x - 20);
        compare(WindowState.menu_y, 9 + at.y);
    }

    // Which buttons a row shows by kind, count and hover; a hidden one is 0
    // wide and not drawn, and disabled unless the row offers it unseen; the
    // count gives way on hover.
    function test_buttons_data() {
        const rows = [];
        const shown = (kind, count, hover) => ({
                    "more": kind !== ConversationKind.ArchivedHeader && hover,
                    "add": kind === ConversationKind.ProjectHeader && (hover || count === 0),
                    "restore": kind === ConversationKind.Archived,
                    "offered": {
                        "more": kind !== ConversationKind.ArchivedHeader,
                        "add": kind === ConversationKind.ProjectHeader,
                        "restore": kind === ConversationKind.Archived
                    },
                    "count_shown": (kind === ConversationKind.ProjectHeader || kind === ConversationKind.ArchivedHeader) && !hover
                });
        for (const kind of [0, 1, 2, 3]) {
            for (const count of [0, 3]) {
                for (const hover of [false, true])
                    rows.push(Object.assign({
                                "tag": "kind " + kind + ", count " + count + (hover ? ", hovered" : ""),
                                "kind": kind,
                                "count": count,
                                "hover": hover
                            }, shown(kind, count, hover)));
            }
        }
        return rows;
    }
    function test_buttons(data) {
        show([{
                    "id": "r",
                    "kind": data.kind,
                    "count": data.count
                }]);
        const row = entry(0);
        mouseMove(row, 40, 16);
        if (!data.hover)
            mouseMove(test, 290, 490);
        for (const name of ["more", "add", "restore"]) {
            const button = part(row, name + "_button");
            compare(button.width, data[name] ? 24 : 0, name);
            compare(button.drawn, data[name], name);
            compare(button.enabled, data.offered[name], name);
        }
        const label = part(row, "count_label");
        compare(label.visible, data.count_shown);
        compare(label.text, data.count > 0 ? String(data.count) : "");
    }

    // Moving from the row onto More keeps More there, so it can be clicked;
    // the click opens the menu below it.
    function test_pointer_from_row_onto_more() {
        show([{
                    "id": "r",
                    "title": "A conversation",
                    "kind": ConversationKind.Conversation
                }]);
        const row = entry(0);
        mouseMove(row, 40, 16);
        const more = part(row, "more_button");
        compare(more.width, 24);
        const at = more.mapToItem(row, 12, 12);
        mouseMove(row, at.x - 20, 16);
        mouseMove(row, at.x, at.y);
        compare(more.width, 24);
        verify(row.hovered);
        mouseClick(row, at.x, at.y);
        compare(fixture.actions, []);
        compare(WindowState.menu_target.id, "r");
        const corner = more.mapToItem(null, 0, 0);
        compare(WindowState.menu_x, corner.x);
        compare(WindowState.menu_y, corner.y + 28);
    }

    // The menu's top never lies lower than 190 above the window's foot.
    function test_more_near_the_bottom_clamps_the_menu_data() {
        return [{
                "tag": "room below",
                "window_height": 820,
                "clamped": false
            }, {
                "tag": "near the bottom",
                "window_height": 200,
                "clamped": true
            }];
    }
    function test_more_near_the_bottom_clamps_the_menu(data) {
        show([{
                    "id": "p",
                    "kind": ConversationKind.ProjectHeader
                }, {
                    "id": "r",
                    "kind": ConversationKind.Conversation
                }]);
        WindowState.window_height = data.window_height;
        const row = entry(1);
        mouseMove(row, 40, 16);
        const more = part(row, "more_button");
        more.click();
        const corner = more.mapToItem(null, 0, 0);
        compare(WindowState.menu_y, data.clamped ? data.window_height - 190 : corner.y + 28);
    }

    // New conversation and Restore raise their own action only, by click and
    // by accessible press; a button the row does not offer cannot be pressed at
    // all, one it offers only on hover can be pressed unseen.
    function test_add_and_restore_data() {
        return [{
                "tag": "new conversation click",
                "kind": ConversationKind.ProjectHeader,
                "button": "add_button",
                "press": false,
                "actions": ['sidebar_new_conversation("r")']
            }, {
                "tag": "new conversation press",
                "kind": ConversationKind.ProjectHeader,
                "button": "add_button",
                "press": true,
                "actions": ['sidebar_new_conversation("r")']
            }, {
                "tag": "restore click",
                "kind": ConversationKind.Archived,
                "button": "restore_button",
                "press": false,
                "actions": ['sidebar_restore("r")']
            }, {
                "tag": "restore press",
                "kind": ConversationKind.Archived,
                "button": "restore_button",
                "press": true,
                "actions": ['sidebar_restore("r")']
            }, {
                "tag": "unseen more press",
                "kind": ConversationKind.Conversation,
                "button": "more_button",
                "press": true,
                "actions": [],
                "menu": "r"
            }, {
                "tag": "hidden new conversation on a conversation",
                "kind": ConversationKind.Conversation,
                "button": "add_button",
                "press": true,
                "actions": []
            }, {
                "tag": "hidden restore on a header",
                "kind": ConversationKind.ProjectHeader,
                "button": "restore_button",
                "press": true,
                "actions": []
            }];
    }
    function test_add_and_restore(data) {
        show([{
                    "id": "r",
                    "kind": data.kind,
                    "count": 0
                }]);
        const button = part(entry(0), data.button);
        if (data.press) {
            button.Accessible.pressAction();
        } else {
            const at = button.mapToItem(test, 12, 12);
            mouseClick(test, at.x, at.y);
        }
        compare(fixture.actions, data.actions);
        if (data.menu)
            compare(WindowState.menu_target.id, data.menu);
        else
            compare(WindowState.menu_target, ({}));
    }

    // The buttons' labels follow the language.
    function test_button_labels_data() {
        return [{
                "tag": "English",
                "language": "en",
                "labels": ["More", "New conversation", "Restore"]
            }, {
                "tag": "Spanish",
                "language": "es",
                "labels": ["Más", "Nueva conversación", "Restaurar"]
            }];
    }
    function test_button_labels(data) {
        harness.select_language(data.language);
        show([{
                    "id": "r",
                    "kind": ConversationKind.ProjectHeader
                }]);
        const row = entry(0);
        ["more_button", "add_button", "restore_button"].forEach((name, i) => {
                const button = part(row, name);
                compare(button.Accessible.role, Accessible.Button);
                compare(button.Accessible.name, data.labels[i]);
            });
    }

    // The title's look by kind and selection.
    function test_title_look_data() {
        return [{
                "tag": "project header",
                "kind": 0,
                "selected": false,
                "weight": Font.DemiBold,
                "secondary": false
            }, {
                "tag": "conversation",
                "kind": 1,
                "selected": false,
                "weight": Font.Normal,
                "secondary": false
            }, {
                "tag": "selected conversation",
                "kind": 1,
                "selected": true,
                "weight": Font.Medium,
                "secondary": false
            }, {
                "tag": "archived header",
                "kind": 2,
                "selected": false,
                "weight": Font.Normal,
                "secondary": true
            }, {
                "tag": "archived conversation",
                "kind": 3,
                "selected": false,
                "weight": Font.Normal,
                "secondary": true
            }, {
                "tag": "selected archived conversation",
                "kind": 3,
                "selected": true,
                "weight": Font.Medium,
                "secondary": false
            }];
    }
    function test_title_look(data) {
        show([{
                    "id": "r",
                    "kind": data.kind,
                    "selected": data.selected
                }]);
        const row = entry(0);
        const title = part(row, "row_title");
        compare(title.font.weight, data.weight);
        compare(title.color, data.secondary ? Theme.text_secondary : Theme.text);
        compare(row.height, data.kind === 0 || data.kind === 2 ? 34 : 32);
        const background = part(row, "row_background");
        compare(background.border.width, data.selected ? 1 : 0);
        if (data.selected)
            compare(background.color, Theme.surface);
        compare(title.Accessible.name, "Row");
    }

    // A long title is cut short before the buttons and the count.
    function test_long_title_is_elided() {
        show([{
                    "id": "r",
                    "kind": ConversationKind.ProjectHeader,
                    "count": 12,
                    "title": "A very long project name that does not fit into the sidebar at all"
                }]);
        const row = entry(0);
        const title = part(row, "row_title");
        verify(title.truncated);
        const count = part(row, "count_label");
        verify(title.mapToItem(row, title.width, 0).x <= count.x);
        mouseMove(row, 40, 16);
        const more = part(row, "more_button");
        verify(title.mapToItem(row, title.width, 0).x <= more.mapToItem(row, 0, 0).x);
    }
}
