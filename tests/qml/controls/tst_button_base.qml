import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "ButtonBase"
    when: windowShown
    visible: true
    width: 200
    height: 200

    Component {
        id: button_component

        ButtonBase {
            property int clicks: 0

            x: 20
            y: 20
            width: 40
            height: 30
            press_scale: 0.9
            onClicked: clicks += 1

            Rectangle {
                objectName: "face_child"
                anchors.fill: parent
            }
        }
    }

    function cleanup() {
        harness.reset();
    }

    function make() {
        return createTemporaryObject(button_component, test);
    }

    function test_children_sit_on_the_scaled_face() {
        const button = make();
        compare(button.face.children.length, 1);
        compare(button.face.children[0].objectName, "face_child");
    }

    function test_hover_follows_the_pointer() {
        const button = make();
        mouseMove(test, 5, 5);
        verify(!button.hovered);
        mouseMove(button, 10, 10);
        tryVerify(() => button.hovered);
        mouseMove(test, 150, 150);
        tryVerify(() => !button.hovered);
    }

    function test_press_scales_the_face_and_release_clicks() {
        MainWindow.theme.reduced_motion = true;
        const button = make();
        mousePress(button, 10, 10);
        compare(button.face_scale, 0.9);
        compare(button.face.scale, 0.9);
        compare(button.clicks, 0);
        mouseRelease(button, 10, 10);
        compare(button.face.scale, 1);
        compare(button.clicks, 1);
    }

    function test_release_outside_raises_nothing() {
        MainWindow.theme.reduced_motion = true;
        const button = make();
        mousePress(button, 10, 10);
        mouseMove(test, 150, 150);
        mouseRelease(test, 150, 150);
        compare(button.face.scale, 1);
        compare(button.clicks, 0);
    }

    function test_press_scale_animates_on_the_house_curve() {
        const button = make();
        mousePress(button, 10, 10);
        // Still on its way down right after the press.
        verify(button.face.scale > 0.9);
        tryCompare(button.face, "scale", 0.9);
        mouseRelease(button, 10, 10);
        tryCompare(button.face, "scale", 1);
    }

    function test_accessible_press_data() {
        return [{
                "tag": "enabled and shown",
                "enabled": true,
                "visible": true,
                "clicks": 1
            }, {
                "tag": "disabled",
                "enabled": false,
                "visible": true,
                "clicks": 0
            }, {
                "tag": "hidden",
                "enabled": true,
                "visible": false,
                "clicks": 0
            }];
    }

    function test_accessible_press(data) {
        const button = make();
        button.enabled = data.enabled;
        button.visible = data.visible;
        compare(button.Accessible.role, Accessible.Button);
        button.Accessible.pressAction();
        compare(button.clicks, data.clicks);
    }

    function test_pointing_hand_over_the_button() {
        const button = make();
        let shape = -1;
        for (let i = 0; i < button.data.length; ++i) {
            if (button.data[i].cursorShape !== undefined)
                shape = button.data[i].cursorShape;
        }
        compare(shape, Qt.PointingHandCursor);
    }
}
