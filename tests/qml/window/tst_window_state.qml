import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "WindowState"

    // Stands in for a SidebarMenuPopup.
    Component {
        id: popup_component

        QtObject {
            property int closed: 0

            function close() {
                closed += 1;
            }
        }
    }

    function init() {
        WindowState.menu_closing = false;
        WindowState.menu_popup = null;
        WindowState.menu_kind = 0;
        WindowState.menu_target = ({});
        WindowState.renaming_id = "";
        harness.reset();
    }

    function test_initial_values() {
        compare(WindowState.menu_x, 0);
        compare(WindowState.menu_y, 0);
        compare(WindowState.menu_confirming, false);
        compare(WindowState.menu_delete_conversations, false);
        compare(WindowState.adding_project, false);
        compare(WindowState.language_menu_open, false);
        compare(WindowState.settings_popup, null);
        compare(WindowState.menu_timer.running, false);
        compare(WindowState.menu_timer.interval, 120);
    }

    function test_close_menu_after_rename() {
        const popup = createTemporaryObject(popup_component, test);
        WindowState.menu_target = {
            "id": "c1",
            "title": "Notes",
            "kind": 1
        };
        WindowState.menu_popup = popup;
        WindowState.menu_kind = 1;
        WindowState.menu_closing = true;
        WindowState.close_menu();
        compare(WindowState.menu_closing, false, "1. the timer's flag is cleared");
        compare(WindowState.menu_popup, null, "2. the popup is forgotten");
        compare(popup.closed, 1, "2. ... and closed at once");
        compare(WindowState.renaming_id, "c1", "3. the rename opens for the row");
        compare(WindowState.menu_kind, 0, "4. nothing follows any more");
        compare(WindowState.menu_timer.running, false);
    }

    function test_close_menu_without_rename_or_popup() {
        WindowState.menu_target = {
            "id": "c2"
        };
        WindowState.menu_kind = 0;
        WindowState.menu_closing = true;
        WindowState.close_menu();
        compare(WindowState.menu_closing, false);
        compare(WindowState.menu_popup, null);
        compare(WindowState.renaming_id, "");
        compare(WindowState.menu_kind, 0);
    }

    function test_the_menu_closes_on_the_timer() {
        const popup = createTemporaryObject(popup_component, test);
        WindowState.menu_target = {
            "id": "c3"
        };
        WindowState.menu_popup = popup;
        WindowState.menu_kind = 1;
        WindowState.request_menu_close();
        compare(WindowState.menu_closing, true);
        compare(WindowState.menu_timer.running, true);
        compare(popup.closed, 0, "not before the tick");
        tryCompare(popup, "closed", 1, 2000);
        compare(WindowState.renaming_id, "c3");
        compare(WindowState.menu_timer.running, false, "one tick, then it stops");
    }

    function test_the_menu_closes_at_once_under_reduced_motion() {
        MainWindow.theme.reduced_motion = true;
        const popup = createTemporaryObject(popup_component, test);
        WindowState.menu_popup = popup;
        WindowState.request_menu_close();
        compare(popup.closed, 1);
        compare(WindowState.menu_closing, false);
        compare(WindowState.menu_timer.running, false);
    }

    SignalSpy {
        id: action_spy
    }

    function test_private_actions_are_signals_data() {
        return [{
                "tag": "new_conversation_clicked",
                "args": []
            }, {
                "tag": "add_project_clicked",
                "args": []
            }, {
                "tag": "project_name_entered",
                "args": ["Work"]
            }, {
                "tag": "sidebar_create_project",
                "args": ["Work"]
            }, {
                "tag": "sidebar_new_conversation",
                "args": ["p1"]
            }, {
                "tag": "sidebar_select",
                "args": ["c1"]
            }, {
                "tag": "sidebar_toggle_project",
                "args": ["p1"]
            }, {
                "tag": "sidebar_toggle_archived",
                "args": []
            }, {
                "tag": "sidebar_restore",
                "args": ["c1"]
            }, {
                "tag": "sidebar_rename",
                "args": ["c1", "New title"]
            }, {
                "tag": "sidebar_rename_project",
                "args": ["p1", "New name"]
            }, {
                "tag": "sidebar_archive",
                "args": ["c1"]
            }, {
                "tag": "sidebar_delete",
                "args": ["c1"]
            }, {
                "tag": "sidebar_delete_project",
                "args": ["p1", true]
            }, {
                "tag": "plan_usage_clicked",
                "args": []
            }, {
                "tag": "view_chosen",
                "args": [1]
            }, {
                "tag": "theme_clicked",
                "args": []
            }, {
                "tag": "settings_clicked",
                "args": []
            }, {
                "tag": "path_hint_closed",
                "args": []
            }, {
                "tag": "account_clicked",
                "args": []
            }, {
                "tag": "sign_out_clicked",
                "args": []
            }, {
                "tag": "sidebar_sign_out",
                "args": []
            }];
    }

    function test_private_actions_are_signals(data) {
        action_spy.clear();
        action_spy.target = WindowState;
        action_spy.signalName = data.tag;
        verify(action_spy.valid, data.tag + " is a signal");
        WindowState[data.tag](...data.args);
        compare(action_spy.count, 1);
        compare(action_spy.signalArguments[0].length, data.args.length);
        for (let i = 0; i < data.args.length; ++i)
            compare(action_spy.signalArguments[0][i], data.args[i]);
    }
}
