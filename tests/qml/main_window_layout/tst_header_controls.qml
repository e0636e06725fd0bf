import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "HeaderControls"
    when: windowShown

    function init() {
        fixture.reset();
        MainWindow.theme.dark = false;
        MainWindow.theme.reduced_motion = false;
    }

    function theme_button(window) {
        const found = findChild(window.contentItem, "theme_button");
        verify(found);
        return found;
    }

    // The core sets the palette at start-up, before or just after the window is shown; the
    // icon takes its final turn at once. Only a switch after the first frame turns it.
    function test_theme_icon_turns_only_after_the_first_frame_data() {
        return [{
                "tag": "dark set before the window is shown",
                "show_first": false
            }, {
                "tag": "dark set after showing, before the first frame",
                "show_first": true
            }];
    }
    function test_theme_icon_turns_only_after_the_first_frame(data) {
        const window = createTemporaryObject(main_component, test);
        tryVerify(() => window.content_ready, 5000, "the content under the sign-in layer loads");
        const button = theme_button(window);
        const icon = findChild(button, "icon");
        if (data.show_first)
            window.visible = true;
        MainWindow.theme.dark = true;
        compare(icon.rotation, 180);
        window.visible = true;
        waitForRendering(window.contentItem);
        tryVerify(() => button.drawn);
        compare(icon.rotation, 180);
        MainWindow.theme.dark = false;
        verify(icon.rotation > 0, "a switch after the first frame turns the icon");
        tryCompare(icon, "rotation", 0);
    }

    WindowFixture {
        id: fixture
    }
    Component {
        id: main_component
        Main {
        }
    }
}
