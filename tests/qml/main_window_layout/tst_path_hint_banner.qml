import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    property var window: null

    function init() {
        fixture.reset();
        harness.set_state("path_hint_title", "One line to use orilo in your terminal");
        harness.set_state("path_hint_text", "~/.local/bin is not on your PATH. Add this line to ~/.zshrc or ~/.bashrc:");
        window = createTemporaryObject(main_component, test);
        fixture.show_window(test, window);
    }
    function part(name) {
        const found = findChild(window.contentItem, name);
        verify(found, name);
        return found;
    }

    function test_position_data() {
        return [{
                "tag": "with a command",
                "command": 'export PATH="$HOME/.local/bin:$PATH"'
            }, {
                "tag": "without a command",
                "command": ""
            }];
    }
    function test_position(data) {
        harness.set_state("path_hint_command", data.command);
        harness.set_state("path_hint_visible", true);
        const banner = part("path_hint_banner");
        const title = part("path_hint_title");
        const text = part("path_hint_text");
        const texts = title.height + 6 + text.height;
        compare(banner.height, texts + (data.command ? 6 + 30 : 0) + 28);
        compare(banner.width, 380);
        compare(banner.x, window.width - 400);
        compare(banner.y, window.height - banner.height - 20);
        compare(banner.opacity, 1);
        compare(part("path_hint_command").visible, data.command !== "");
    }

    function test_long_text_grows_upwards() {
        harness.set_state("path_hint_visible", true);
        const banner = part("path_hint_banner");
        const short_height = banner.height;
        harness.set_state("path_hint_text", "A long explanation ".repeat(12));
        verify(banner.height > short_height);
        compare(banner.y + banner.height, window.height - 20);
    }

    function test_shown_only_when_signed_in_data() {
        return [0, 1, 2, 3, 4].map(state => ({
                        "tag": "state " + state,
                        "state": state
                    }));
    }
    function test_shown_only_when_signed_in(data) {
        harness.set_state("path_hint_visible", true);
        harness.set_state("account_state", data.state);
        const banner = part("path_hint_banner");
        compare(banner.opacity, data.state === 4 ? 1 : 0);
        compare(banner.visible, data.state === 4);
        compare(banner.y, window.height - banner.height - 20 + (data.state === 4 ? 0 : 16));
    }

    function test_hidden_while_not_wanted() {
        const banner = part("path_hint_banner");
        compare(banner.visible, false);
        compare(banner.y, window.height - banner.height - 4);
    }

    function test_close_raises_dismiss() {
        harness.set_state("path_hint_visible", true);
        mouseClick(part("banner_close_button"));
        compare(fixture.calls, ['dismiss_path_hint()']);
        part("banner_close_button").Accessible.pressAction();
        compare(fixture.calls, ['dismiss_path_hint()', 'dismiss_path_hint()']);
        // The banner hides itself only when the core clears the flag.
        verify(part("path_hint_banner").visible);
    }

    // The card keeps the wheel and hover from the page beneath it; beside the card the page
    // gets both.
    function test_card_takes_wheel_and_hover() {
        harness.set_state("path_hint_visible", true);
        const banner = part("path_hint_banner");
        const page = createTemporaryQmlObject("import QtQuick; MouseArea { anchors.fill: parent; hoverEnabled: true; property int wheels: 0; onWheel: wheel => wheels += 1 }", window.pages);
        const beside = banner.mapToItem(window.contentItem, -40, banner.height / 2);
        const inside = banner.mapToItem(window.contentItem, 100, banner.height / 2);
        mouseMove(window.contentItem, beside.x, beside.y);
        tryVerify(() => page.containsMouse);
        mouseWheel(window.contentItem, beside.x, beside.y, 0, -120);
        compare(page.wheels, 1);
        mouseMove(window.contentItem, inside.x, inside.y);
        tryVerify(() => !page.containsMouse);
        mouseWheel(window.contentItem, inside.x, inside.y, 0, -120);
        compare(page.wheels, 1);
    }

    name: "PathHintBanner"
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
