import QtQuick
import QtTest
import Orilo

// The sign-in page on its own: its copy fields and its layout at different widths.
TestCase {
    id: test

    readonly property string long_address: "https://orilo.example/device?code=" + "AB12".repeat(40)

    function init() {
        harness.reset();
        MainWindow.theme.reduced_motion = true;
        harness.select_language("en");
    }
    function cleanup() {
        harness.select_language("en");
    }
    function make_page(properties) {
        const page = createTemporaryObject(page_component, test, properties);
        verify(page);
        return page;
    }
    function part(page, name) {
        const found = findChild(page, name);
        verify(found, name);
        return found;
    }
    function clipboard() {
        probe.text = "";
        probe.paste();
        return probe.text;
    }
    function set_clipboard(text) {
        probe.text = text;
        probe.selectAll();
        probe.copy();
    }

    function test_copy_fields_refuse_edits_and_copy_whole_data() {
        return [{
                "tag": "the sign-in address",
                "state": AccountState.WaitingForBrowser,
                "field": "sign_in_address_field",
                "text": test.long_address
            }, {
                "tag": "the install command",
                "state": AccountState.AccountProblem,
                "field": "install_command_field",
                "text": MainWindow.install_command
            }];
    }
    function test_copy_fields_refuse_edits_and_copy_whole(data) {
        const page = make_page({
                "account_state": data.state,
                "sign_in_address": test.long_address
            });
        const field = part(page, data.field);
        compare(field.text, data.text);
        // A line longer than its box shows from its start.
        compare(field.positionAt(1, field.height / 2), 0);
        mouseClick(field, 4, field.height / 2);
        verify(field.activeFocus);
        set_clipboard("pasted");
        const keys = [[Qt.Key_X, Qt.NoModifier], [Qt.Key_Space, Qt.NoModifier], [Qt.Key_Backspace, Qt.NoModifier], [Qt.Key_Delete, Qt.NoModifier], [Qt.Key_V, Qt.ControlModifier], [Qt.Key_A, Qt.ControlModifier], [Qt.Key_X, Qt.ControlModifier], [Qt.Key_Delete, Qt.NoModifier], [Qt.Key_Z, Qt.ControlModifier], [Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier], [Qt.Key_Return, Qt.NoModifier], [Qt.Key_Enter, Qt.KeypadModifier]];
        for (const [key, modifiers] of keys)
            keyClick(key, modifiers);
        compare(field.text, data.text);
        compare(clipboard(), "pasted", "cut is refused");
        // Assistive technology may select, never set.
        verify(!field.set_value("other"));
        compare(field.text, data.text);
        field.deselect();
        keyClick(Qt.Key_A, Qt.ControlModifier);
        keyClick(Qt.Key_C, Qt.ControlModifier);
        compare(clipboard(), data.text);
        compare(field.height, data.field === "install_command_field" ? 40 : 34);
    }

    function test_the_address_follows_the_core_after_refused_edits() {
        const page = make_page({
                "account_state": AccountState.WaitingForBrowser
            });
        const field = part(page, "sign_in_address_field");
        compare(field.text, "");
        field.forceActiveFocus();
        keyClick(Qt.Key_X);
        page.sign_in_address = "https://orilo.example/a";
        compare(field.text, "https://orilo.example/a");
        // A long address shows from its start.
        field.focus = false;
        page.sign_in_address = test.long_address;
        compare(field.positionAt(1, field.height / 2), 0);
    }

    // A window of W px: a card of min(W - 48, 440), its column 64 narrower, placed 10 px
    // above the middle but at least 24 px from the top.
    function test_layout_follows_the_window_data() {
        return [{
                "tag": "1000 wide",
                "width": 1000,
                "height": 700,
                "card": 440,
                "column": 376,
                "spinner_x": 177
            }, {
                "tag": "400 wide",
                "width": 400,
                "height": 700,
                "card": 352,
                "column": 288,
                "spinner_x": 133
            }, {
                "tag": "too short for the card",
                "width": 1000,
                "height": 300,
                "card": 440,
                "column": 376,
                "spinner_x": 177
            }];
    }
    function test_layout_follows_the_window(data) {
        const page = make_page({
                "width": data.width,
                "height": data.height,
                "account_state": AccountState.Checking
            });
        const card = part(page, "sign_in_card");
        compare(card.width, data.card);
        compare(page.card_x, (data.width - data.card) / 2);
        compare(page.card_y, Math.max((data.height - card.height) / 2 - 10, 24));
        const block = part(page, "session_check_block").item;
        compare(block.x, 32);
        compare(block.width, data.column);
        compare(block.height, 30);
        const spinner = part(page, "session_check_spinner");
        compare([spinner.x, spinner.y, spinner.width], [data.spinner_x, 8, 22]);
        compare(part(page, "sign_in_credit").y, data.height - 34);

        // The card holds the header band, the gap, the body and the bottom padding.
        const title = part(page, "sign_in_title");
        const explanation = part(page, "sign_in_explanation");
        const caption_height = title.y - 8 - 12;
        compare(card.height, 130 + 12 + 8 + caption_height + 12 + title.height + 12 + explanation.height + 12 + 30 + 32);
    }

    function test_buttons_follow_their_labels_and_stay_centred_data() {
        return [{
                "tag": "sign in",
                "state": AccountState.SignedOut,
                "button": "sign_in_button",
                "group": "sign_in_button"
            }, {
                "tag": "check again",
                "state": AccountState.AccountProblem,
                "button": "check_again_button",
                "group": "install_buttons"
            }, {
                "tag": "open the page again",
                "state": AccountState.WaitingForBrowser,
                "button": "open_again_button",
                "group": "wait_buttons"
            }];
    }
    function test_buttons_follow_their_labels_and_stay_centred(data) {
        const page = make_page({
                "width": 1000,
                "account_state": data.state
            });
        const english = part(page, data.button).width;
        harness.select_language("es");
        const button = part(page, data.button);
        verify(button.width > english, button.label);
        // The button, or the pair it belongs to, sits in the middle of the column.
        const group = part(page, data.group);
        const left = group.mapToItem(page.card, 0, 0).x;
        compare(left - 32, (page.column_width - group.width) / 2);
    }

    function test_a_narrow_column_clamps_the_button() {
        const page = make_page({
                "width": 150,
                "account_state": AccountState.SignedOut
            });
        const step = part(page, "browser_sign_in_step").item;
        compare(step.width, 150 - 48 - 64);
        // Never below its own padding and icon.
        compare(step.button_width, 16 + 8 + 32);
        compare(step.button_x, 0);
    }

    name: "SignInPage"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    TextInput {
        id: probe
        visible: false
    }
    Component {
        id: page_component
        SignInPage {
            width: 1000
            height: 700
        }
    }
}
