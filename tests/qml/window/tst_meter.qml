import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "Meter"

    Component {
        id: meter_component

        Meter {
            width: 200
        }
    }

    function cleanup() {
        harness.reset();
    }

    function test_colour_from_the_rounded_value_data() {
        return [{
                "tag": "69.5 rounds to 70",
                "value": 69.5,
                "colour": "brand",
                "shown": 69.5
            }, {
                "tag": "89.4 rounds to 89",
                "value": 89.4,
                "colour": "brand",
                "shown": 89.4
            }, {
                "tag": "89.5 rounds to 90",
                "value": 89.5,
                "colour": "danger",
                "shown": 89.5
            }, {
                "tag": "150 is full",
                "value": 150,
                "colour": "danger",
                "shown": 100
            }, {
                "tag": "-5 is empty",
                "value": -5,
                "colour": "success",
                "shown": 0
            }, {
                "tag": "-69.5 stays low",
                "value": -69.5,
                "colour": "success",
                "shown": 0
            }, {
                "tag": "69.4",
                "value": 69.4,
                "colour": "success",
                "shown": 69.4
            }, {
                "tag": "0",
                "value": 0,
                "colour": "success",
                "shown": 0
            }];
    }

    function test_colour_from_the_rounded_value(data) {
        MainWindow.theme.reduced_motion = true; // no transitions
        const meter = createTemporaryObject(meter_component, test, {
                "value": data.value
            });
        verify(Qt.colorEqual(meter.fill_color, Theme[data.colour]), meter.fill_color + " is " + data.colour);
        fuzzyCompare(meter.shown, data.shown, 1e-6);
        fuzzyCompare(meter.children[0].children[0].width, data.shown * 2, 1e-6);
        MainWindow.theme.dark = true;
        verify(Qt.colorEqual(meter.children[0].children[0].color, Theme[data.colour]), "and in dark");
    }

    function test_hidden_meter_keeps_its_colour() {
        MainWindow.theme.reduced_motion = true;
        const meter = createTemporaryObject(meter_component, test, {
                "value": 80,
                "revealed": false
            });
        compare(meter.shown, 0);
        verify(Qt.colorEqual(meter.fill_color, Theme.brand));
        meter.revealed = true;
        tryCompare(meter, "shown", 80);
    }

    function test_delay_holds_even_under_reduced_motion() {
        MainWindow.theme.reduced_motion = true;
        const meter = createTemporaryObject(meter_component, test, {
                "delay": 1000
            });
        meter.value = 50;
        wait(150);
        compare(meter.shown, 0, "still waiting for its delay");
        tryCompare(meter, "shown", 50, 5000);
    }

    function test_fill_eases_towards_a_new_target() {
        const meter = createTemporaryObject(meter_component, test);
        meter.value = 80;
        compare(meter.shown, 0, "it does not jump");
        tryVerify(() => meter.shown > 0 && meter.shown < 80, 1000, "it moves");
        tryCompare(meter, "shown", 80, 5000);
        meter.revealed = false; // back to 0 from where it stands
        tryCompare(meter, "shown", 0, 5000);
    }
}
