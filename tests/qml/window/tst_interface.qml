import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "MainWindowFromQml"

    SignalSpy {
        id: raised

        target: harness
        signalName: "raised"
    }

    function init() {
        raised.clear();
        harness.reset();
    }

    function test_initial_values() {
        compare(MainWindow.version, Qt.application.version, "the build's version");
        compare(MainWindow.keep_terminal_command, true);
        compare(MainWindow.view, 0);
        compare(MainWindow.selected_id, "");
        compare(MainWindow.items.count, 0);
        compare(MainWindow.languages.count, 0);
    }

    function test_install_command_is_read_only() {
        const command = MainWindow.install_command;
        verify(command.length > 0);
        let refused = false;
        try {
            MainWindow.install_command = "true";
        } catch (error) {
            refused = true;
        }
        verify(refused);
        compare(MainWindow.install_command, command);
    }

    // Only the core writes the state: what a screen wrote would be lost at the next refresh.
    function test_state_is_read_only_to_the_screens() {
        const names = ["selected_title", "account_state", "usage_available", "board_content_height", "items"];
        for (const name of names) {
            const before = MainWindow[name];
            let refused = false;
            try {
                MainWindow[name] = name === "items" ? null : before + 1;
            } catch (error) {
                refused = true;
            }
            verify(refused, name);
            compare(MainWindow[name], before, name);
        }
    }

    function test_callbacks_reach_the_core() {
        MainWindow.send_message("hola");
        MainWindow.stop();
        MainWindow.delete_project("p1", true);
        MainWindow.save_card("new-card", "Title", "Description");
        const calls = raised.signalArguments.map(call => [call[0], Array.from(call[1])]);
        compare(calls, [["send_message", ["hola"]], ["stop", []], ["delete_project", ["p1", true]], ["save_card", ["new-card", "Title", "Description"]]]);
    }

    function test_view_is_written_by_the_screens() {
        MainWindow.view = 2;
        compare(MainWindow.view, 2);
    }

    Component {
        id: list_component

        ListView {
            width: 100
            height: 300
            model: MainWindow.conversations

            delegate: Text {
                required property var model

                property var row: model

                text: row.title
            }
        }
    }

    // A kept model changed row by row keeps each delegate; a replaced model is simply shown.
    function test_rows_by_role_name() {
        const model = harness.make_model(["id", "title", "kind"], [["a", "First", 1], ["b", "Second", 1]]);
        harness.set_state("conversations", model);
        const list = createTemporaryObject(list_component, test);
        list.forceLayout();
        compare(list.count, 2);
        const first = list.itemAtIndex(0);
        compare(first.text, "First");
        harness.set_row(model, 0, ["a", "Renamed", 1]);
        compare(list.itemAtIndex(0), first, "the same delegate");
        compare(first.text, "Renamed");
        harness.insert_rows(model, 1, [["x", "Inserted", 1]]);
        list.forceLayout();
        compare(list.count, 3);
        compare(list.itemAtIndex(1).text, "Inserted");
        compare(list.itemAtIndex(0), first);
        compare(model.get(1).title, "Inserted");
        harness.set_state("conversations", harness.make_model(["id", "title", "kind"], [["z", "Other", 1]]));
        compare(list.count, 1);
        compare(list.itemAtIndex(0).text, "Other");
    }

    Component {
        id: counts_component

        Repeater {
            model: MainWindow.column_heights

            Item {
                required property int value
            }
        }
    }

    function test_column_counts_as_a_one_role_model() {
        harness.set_state("column_heights", harness.make_model(["value"], [[2], [0], [5], [1]]));
        const repeater = createTemporaryObject(counts_component, test);
        compare(repeater.count, 4);
        compare([0, 1, 2, 3].map(i => repeater.itemAt(i).value), [2, 0, 5, 1]);
    }
}
