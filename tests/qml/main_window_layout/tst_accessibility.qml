import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    property var window: null

    function init() {
        fixture.reset();
        harness.set_state("path_hint_visible", true);
        harness.set_state("path_hint_title", "Title of the hint");
        harness.set_state("path_hint_text", "Text of the hint");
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

    // The window's own accessible elements: role, label in English and in
    // Spanish, and what the press action raises.
    function test_elements_data() {
        const rows = [{
                "part": "brand_logo",
                "role": Accessible.Graphic,
                "en": "Orilo",
                "es": "Orilo"
            }, {
                "part": "brand_name",
                "role": Accessible.StaticText,
                "en": "Orilo",
                "es": "Orilo"
            }, {
                "part": "new_conversation_button",
                "role": Accessible.Button,
                "en": "New conversation",
                "es": "Nueva conversación",
                "press": ['new_conversation("")']
            }, {
                "part": "new_conversation_caption",
                "role": Accessible.StaticText,
                "en": "New conversation",
                "es": "Nueva conversación"
            }, {
                "part": "projects_caption",
                "role": Accessible.StaticText,
                "en": "PROJECTS",
                "es": "PROYECTOS"
            }, {
                "part": "add_project_button",
                "role": Accessible.Button,
                "en": "New project",
                "es": "Nuevo proyecto",
                "press": []
            }, {
                "part": "new_project_placeholder",
                "role": Accessible.StaticText,
                "en": "Project name, then Enter",
                "es": "Nombre del proyecto y Intro"
            }, {
                "part": "account_row",
                "role": Accessible.Button,
                "en": "Your Orilo account",
                "es": "Tu cuenta de Orilo",
                "press": ['open_site()']
            }, {
                "part": "avatar_initial",
                "role": Accessible.StaticText,
                "en": "?",
                "es": "?"
            }, {
                "part": "account_name",
                "role": Accessible.StaticText,
                "en": "Not signed in",
                "es": "Sin sesión iniciada"
            }, {
                "part": "sign_out_button",
                "role": Accessible.Button,
                "en": "Sign out",
                "es": "Cerrar sesión",
                "press": ['sign_out()']
            }, {
                "part": "theme_button",
                "role": Accessible.Button,
                "en": "Light theme",
                "es": "Tema claro",
                "press": ['set_dark(false)']
            }, {
                "part": "settings_button",
                "role": Accessible.Button,
                "en": "Settings",
                "es": "Ajustes",
                "press": []
            }, {
                "part": "path_hint_title",
                "role": Accessible.StaticText,
                "en": "Title of the hint",
                "es": "Title of the hint"
            }, {
                "part": "path_hint_text",
                "role": Accessible.StaticText,
                "en": "Text of the hint",
                "es": "Text of the hint"
            }, {
                "part": "banner_close_button",
                "role": Accessible.Button,
                "en": "Close",
                "es": "Cerrar",
                "press": ['dismiss_path_hint()']
            }];
        const table = [];
        for (const language of ["en", "es"]) {
            for (const row of rows)
                table.push(Object.assign({
                            "tag": row.part + " " + language,
                            "language": language
                        }, row));
        }
        return table;
    }
    function test_elements(data) {
        harness.select_language(data.language);
        const item = part(data.part);
        compare(item.Accessible.role, data.role);
        compare(item.Accessible.name, data[data.language]);
        if (data.press !== undefined) {
            item.Accessible.pressAction();
            compare(fixture.calls, data.press);
        }
        if (WindowState.settings_popup)
            WindowState.settings_popup.close();
    }

    // A press does what a click would: nothing on an element that the
    // sign-in layer covers, or that is faded out.
    function test_press_on_an_element_that_cannot_be_clicked_data() {
        const covered = ["new_conversation_button", "add_project_button", "account_row", "sign_out_button", "theme_button", "settings_button", "banner_close_button"].map(name => ({
                        "tag": name + " under the sign-in layer",
                        "part": name,
                        "state": 1,
                        "hint": true
                    }));
        return covered.concat([{
                    "tag": "close of a hidden banner",
                    "part": "banner_close_button",
                    "state": 4,
                    "hint": false
                }]);
    }
    function test_press_on_an_element_that_cannot_be_clicked(data) {
        harness.set_state("path_hint_visible", data.hint);
        harness.set_state("account_state", data.state);
        part(data.part).Accessible.pressAction();
        compare(fixture.calls, []);
        verify(!WindowState.adding_project);
        verify(!WindowState.settings_popup);
    }

    function test_view_switch_options_under_the_sign_in_layer() {
        const row = findChild(part("view_switch"), "view_switch_options");
        const options = Array.from(row.children).filter(child => child.label !== undefined);
        compare(options.length, 2);
        harness.set_state("account_state", 1);
        for (const option of options)
            option.Accessible.pressAction();
        compare(fixture.calls, []);
        harness.set_state("account_state", 4);
        options[1].Accessible.pressAction();
        compare(fixture.calls, ['set_view(1)']);
    }

    function test_theme_label_follows_the_palette() {
        const button = part("theme_button");
        compare(button.Accessible.name, "Light theme");
        MainWindow.theme.dark = false;
        compare(button.Accessible.name, "Dark theme");
    }

    function test_account_name_reports_the_address() {
        harness.set_state("account_email", "ana@example.com");
        compare(part("account_name").Accessible.name, "ana@example.com");
    }

    function test_add_project_press_opens_the_entry() {
        part("add_project_button").Accessible.pressAction();
        verify(WindowState.adding_project);
    }

    function test_settings_press_opens_the_page() {
        part("settings_button").Accessible.pressAction();
        verify(WindowState.settings_popup);
        WindowState.settings_popup.close();
    }

    // The new-project input in Qt's form: an editable text whose value is its
    // text; set value and set selection take character offsets.
    function test_new_project_input_set_value_and_selection() {
        const field = part("new_project_field");
        const input = part("new_project_input");
        compare(input.Accessible.role, Accessible.EditableText);
        let edits = 0;
        const count = () => edits += 1;
        input.textEdited.connect(count);
        field.set_value("Docs 😀 app");
        compare(input.text, "Docs 😀 app");
        compare(edits, 1);
        compare(fixture.calls, []);
        field.set_selection(-3, 2);
        compare(input.selectionStart, 0);
        compare(input.selectionEnd, 2);
        // Offset 6 falls inside the emoji's surrogate pair: it moves forward.
        field.set_selection(1, 6);
        compare(input.selectedText, "ocs 😀");
        field.set_selection(5, 99);
        compare(input.selectedText, "😀 app");
        compare(input.cursorPosition, input.text.length);
        input.textEdited.disconnect(count);
    }

    name: "Accessibility"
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
