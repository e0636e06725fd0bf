import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "HouseAnimation"
    when: windowShown
    visible: true

    Component {
        id: moving_component

        Item {
            property alias animation: animation

            Behavior on x  {
                HouseAnimation {
                    id: animation
                }
            }
        }
    }

    function cleanup() {
        harness.reset();
    }

    function test_curves_data() {
        return [{
                "tag": "ease-out",
                "curve": Theme.ease_out,
                "type": Easing.Bezier,
                "points": [0, 0, 0.58, 1, 1, 1]
            }, {
                "tag": "ease-in-out",
                "curve": Theme.ease_in_out,
                "type": Easing.Bezier,
                "points": [0.42, 0, 0.58, 1, 1, 1]
            }, {
                "tag": "slide",
                "curve": Theme.ease_slide,
                "type": Easing.Bezier,
                "points": [0.2, 0.8, 0.2, 1, 1, 1]
            }, {
                "tag": "linear",
                "curve": Theme.linear,
                "type": Easing.Linear,
                "points": []
            }];
    }

    function test_curves(data) {
        const item = createTemporaryObject(moving_component, test);
        item.animation.curve = data.curve;
        compare(item.animation.easing.type, data.type);
        if (data.type !== Easing.Bezier)
            return;
        compare(item.animation.easing.bezierCurve.length, data.points.length);
        for (let i = 0; i < data.points.length; ++i)
            fuzzyCompare(item.animation.easing.bezierCurve[i], data.points[i], 1e-6);
    }

    function test_defaults_to_the_house_duration_and_ease_out() {
        const item = createTemporaryObject(moving_component, test);
        compare(item.animation.duration, Theme.duration);
        compare(item.animation.easing.type, Easing.Bezier);
        item.x = 100;
        verify(item.x < 100, "on its way");
        tryCompare(item, "x", 100);
    }

    function test_reduced_motion_arrives_at_once() {
        MainWindow.theme.reduced_motion = true;
        const item = createTemporaryObject(moving_component, test);
        compare(item.animation.duration, 0);
        item.x = 100;
        compare(item.x, 100);
    }
}
