import QtQuick
import QtTest
import Orilo
import "../main_window_layout"

// The sign-in layer in the whole window, driven through MainWindow as the core drives it.
TestCase {
    id: test

    property var window: null

    function init() {
        fixture.reset();
        harness.set_state("account_state", AccountState.Checking);
        window = createTemporaryObject(main_component, test);
        fixture.show_window(test, window);
    }
    function cleanup() {
        harness.select_language("en");
    }
    function part(name) {
        const found = findChild(window.contentItem, name);
        verify(found, name);
        return found;
    }
    function shown_blocks() {
        return ["browser_sign_in_step", "session_check_block", "authorization_wait_step", "install_command_line", "sign_in_note"].filter(name => part(name).item !== null);
    }

    function test_each_state_shows_its_texts_and_block_data() {
        const signed_out = ["Sign in to Orilo", "One sign in for the desktop and the terminal: it is the same session as `orilo login`."];
        return [{
                "tag": "checking",
                "state": AccountState.Checking,
                "texts": ["Opening Orilo...", "Checking the session of this computer."],
                "blocks": ["session_check_block"]
            }, {
                "tag": "signed out",
                "state": AccountState.SignedOut,
                "texts": signed_out,
                "blocks": ["browser_sign_in_step"]
            }, {
                "tag": "waiting, no address yet",
                "state": AccountState.WaitingForBrowser,
                "texts": ["Finish in your browser", "Authorize this computer on the Orilo page that just opened. This window continues by itself."],
                "blocks": ["authorization_wait_step"],
                "address": ""
            }, {
                "tag": "waiting with the address",
                "state": AccountState.WaitingForBrowser,
                "url": "https://orilo.example/device?code=AB-12",
                "texts": ["Finish in your browser", "Authorize this computer on the Orilo page that just opened. This window continues by itself."],
                "blocks": ["authorization_wait_step"],
                "address": "https://orilo.example/device?code=AB-12"
            }, {
                "tag": "waiting, the browser refused the address",
                "state": AccountState.WaitingForBrowser,
                "url": "file:///etc/passwd",
                "note": "Could not open the browser. Open the address above by hand.",
                "texts": ["Finish in your browser", "Authorize this computer on the Orilo page that just opened. This window continues by itself."],
                "blocks": ["authorization_wait_step", "sign_in_note"],
                "address": "file:///etc/passwd"
            }, {
                "tag": "client missing",
                "state": AccountState.AccountProblem,
                "texts": ["orilo code is needed", "The desktop app runs Orilo through orilo code, the terminal client. Install it, or set its path in Settings."],
                "blocks": ["install_command_line"]
            }, {
                "tag": "client missing, in Spanish",
                "state": AccountState.AccountProblem,
                "language": "es",
                "texts": ["Hace falta orilo code", "La app de escritorio ejecuta Orilo con orilo code, el cliente de terminal. Instálalo o pon su ruta en Ajustes."],
                "blocks": ["install_command_line"]
            }, {
                "tag": "signed in, while the layer fades",
                "state": AccountState.SignedIn,
                "texts": signed_out,
                "blocks": []
            }, {
                "tag": "a state the page does not know",
                "state": 7,
                "texts": signed_out,
                "blocks": []
            }];
    }
    function test_each_state_shows_its_texts_and_block(data) {
        if (data.language)
            harness.select_language(data.language);
        if (data.url)
            harness.set_state("sign_in_url", data.url);
        if (data.note)
            harness.set_state("account_error", data.note);
        harness.set_state("account_state", data.state);
        compare([part("sign_in_title").text, part("sign_in_explanation").text], data.texts);
        compare(shown_blocks(), data.blocks);
        if (data.address !== undefined)
            compare(part("sign_in_address_field").text, data.address);
    }

    function test_a_note_is_one_plain_line_below_the_block() {
        const card = part("sign_in_card");
        const without = card.height;
        harness.set_state("account_error", "a<br>b");
        waitForRendering(window.contentItem);
        const note = part("sign_in_note").item;
        verify(note);
        compare(note.text, "a<br>b");
        compare(note.textFormat, Text.PlainText);
        compare(note.lineCount, 1);
        const spinner = part("session_check_block");
        verify(note.parent.y > spinner.y + spinner.height);
        compare(card.height, without + note.height + 12);
        harness.set_state("account_error", "");
        waitForRendering(window.contentItem);
        compare(part("sign_in_note").item, null);
        compare(card.height, without);
    }

    function test_the_command_is_the_configured_one() {
        harness.set_state("account_state", AccountState.AccountProblem);
        const field = part("install_command_field");
        verify(MainWindow.install_command !== "");
        compare(field.text, MainWindow.install_command);
        verify(field.read_only);
        verify(!field.set_value("rm -rf ~"));
        compare(field.text, MainWindow.install_command);
    }

    function test_each_button_raises_its_callback_once_data() {
        return [{
                "tag": "sign in",
                "state": AccountState.SignedOut,
                "button": "sign_in_button",
                "calls": ["sign_in()"]
            }, {
                "tag": "cancel",
                "state": AccountState.WaitingForBrowser,
                "button": "cancel_sign_in_button",
                "calls": ["cancel_sign_in()"]
            }, {
                "tag": "open the page again",
                "state": AccountState.WaitingForBrowser,
                "url": "https://orilo.example/device?code=AB-12",
                "button": "open_again_button",
                "calls": ['open_link("https://orilo.example/device?code=AB-12")']
            }, {
                "tag": "open the page again before the address came",
                "state": AccountState.WaitingForBrowser,
                "button": "open_again_button",
                "calls": ['open_link("")']
            }, {
                "tag": "check again",
                "state": AccountState.AccountProblem,
                "button": "check_again_button",
                "calls": ["retry_checks()"]
            }];
    }
    function test_each_button_raises_its_callback_once(data) {
        if (data.url)
            harness.set_state("sign_in_url", data.url);
        harness.set_state("account_state", data.state);
        waitForRendering(window.contentItem);
        const button = part(data.button);
        fixture.clear();
        mouseClick(button);
        compare(fixture.calls, data.calls);
        // Nothing is disabled: each further click raises it again.
        mouseClick(button);
        compare(fixture.calls, data.calls.concat(data.calls));
    }

    function test_the_missing_client_page_opens_the_settings_over_the_layer() {
        harness.set_state("account_state", AccountState.AccountProblem);
        waitForRendering(window.contentItem);
        compare(WindowState.settings_popup, null);
        mouseClick(part("sign_in_settings_button"));
        const popup = WindowState.settings_popup;
        verify(popup);
        tryCompare(popup, "opened", true);
        compare(fixture.calls, []);
        // What shows at the popup's middle is the popup, not the page beneath.
        waitForRendering(window.contentItem);
        const image = grabImage(window.contentItem);
        const middle = popup.background.mapToItem(window.contentItem, popup.background.width / 2, popup.background.height / 2);
        verify(Qt.colorEqual(image.pixel(Math.round(middle.x), Math.round(middle.y)), Theme.surface), String(image.pixel(Math.round(middle.x), Math.round(middle.y))));
        verify(Theme.surface !== Theme.background);
    }

    function test_reduced_motion_hides_the_layer_at_once() {
        MainWindow.theme.reduced_motion = true;
        harness.set_state("account_state", AccountState.SignedOut);
        const layer = part("sign_in_layer");
        compare(layer.opacity, 1);
        harness.set_state("account_state", AccountState.SignedIn);
        compare(layer.opacity, 0);
        compare(layer.visible, false);
        harness.set_state("account_state", AccountState.SignedOut);
        compare(layer.opacity, 1);
    }

    function test_signing_in_fades_the_layer_out() {
        MainWindow.theme.reduced_motion = false;
        harness.set_state("account_state", AccountState.WaitingForBrowser);
        const layer = part("sign_in_layer");
        harness.set_state("account_state", AccountState.SignedIn);
        verify(layer.visible);
        tryCompare(layer, "visible", false);
        compare(layer.opacity, 0);
    }

    // The window draws before the content under the layer has loaded; signed in already, the
    // layer still covers the window until the content is there.
    function test_the_layer_stays_until_the_content_has_loaded() {
        MainWindow.theme.reduced_motion = true;
        harness.set_state("account_state", AccountState.SignedIn);
        const other = createTemporaryObject(main_component, test);
        other.visible = true;
        const layer = findChild(other.contentItem, "sign_in_layer");
        const content = findChild(other.contentItem, "window_content");
        verify(!other.content_ready);
        waitForRendering(other.contentItem);
        compare(layer.opacity, 1);
        compare(content.visible, false);
        tryVerify(() => other.content_ready, 5000, "the content under the sign-in layer loads");
        compare(layer.opacity, 0);
        compare(content.visible, true);
        verify(findChild(other.contentItem, "sidebar"));
    }

    name: "SignInLayer"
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
