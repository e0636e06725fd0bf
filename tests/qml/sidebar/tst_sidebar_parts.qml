import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "SidebarParts"
    when: windowShown
    visible: true
    width: 1280
    height: 820

    SidebarFixture {
        id: fixture
    }
    Component {
        id: footer_component
        PlanUsageFooter {
            x: 12
            y: 12
        }
    }
    Component {
        id: option_component
        ViewSwitchOption {
        }
    }
    Component {
        id: welcome_component
        WelcomePane {
            width: 1016
            height: 764
        }
    }
    Component {
        id: hint_component
        NoProjectsHint {
            width: 240
        }
    }
    Component {
        id: plan_component
        AccountPlanLine {
            width: 150
        }
    }
    Component {
        id: command_component
        PathHintCommand {
            width: 272
        }
    }

    function init() {
        fixture.reset();
    }
    function part(item, name) {
        const found = findChild(item, name);
        verify(found, name);
        return found;
    }

    // The footer: the percentage and meter with a report, the current-view
    // look, the label in both languages; a click opens the panel.
    function test_plan_usage_footer_data() {
        return [{
                "tag": "no report",
                "available": false,
                "percent": 42,
                "view": 0,
                "text": ""
            }, {
                "tag": "42 %",
                "available": true,
                "percent": 42,
                "view": 0,
                "text": "42 %"
            }, {
                "tag": "100 %, the most the core reports",
                "available": true,
                "percent": 100,
                "view": 1,
                "text": "100 %"
            }, {
                "tag": "panel shown",
                "available": true,
                "percent": 95,
                "view": 2,
                "text": "95 %"
            }, {
                "tag": "Spanish",
                "available": true,
                "percent": 7,
                "view": 0,
                "text": "7 %",
                "language": "es"
            }];
    }
    function test_plan_usage_footer(data) {
        if (data.language)
            harness.select_language(data.language);
        harness.set_state("usage_available", data.available);
        harness.set_state("usage_month_percent", data.percent);
        MainWindow.view = data.view;
        const footer = createTemporaryObject(footer_component, test);
        const label = part(footer, "plan_usage_label");
        const percent = part(footer, "plan_usage_percent");
        const meter = part(footer, "plan_usage_meter");
        const name = data.language === "es" ? "Uso del plan" : "Plan usage";
        compare(label.text, name);
        compare(footer.Accessible.name, name);
        compare(footer.Accessible.role, Accessible.Button);
        compare(percent.text, data.text);
        compare(percent.Accessible.name, data.text);
        compare(meter.active, data.available);
        compare(footer.width, 240);
        compare(footer.height, footer.row_height + (data.available ? 28 : 16));
        compare(percent.x + percent.width, 8 + 224, "the percentage ends at the row's edge");
        if (data.available)
            compare(meter.item.value, data.percent);
        const current = data.view === View.Usage;
        compare(part(footer, "plan_usage_icon").color, current ? Theme.accent : Theme.text_secondary);
        compare(part(footer, "plan_usage_background").color, current ? Theme.accent_soft : Qt.alpha(Theme.border, 0));
        mouseMove(footer, 100, 10);
        compare(part(footer, "plan_usage_background").color, current ? Theme.accent_soft : Theme.border);
        mouseClick(footer, 100, 10);
        compare(fixture.actions, ["plan_usage_clicked()"]);
        footer.Accessible.pressAction();
        compare(fixture.actions, ["plan_usage_clicked()", "plan_usage_clicked()"]);
    }

    // A report that goes away takes the percentage and the meter with it.
    function test_plan_usage_footer_loses_its_report() {
        harness.set_state("usage_available", true);
        harness.set_state("usage_month_percent", 42);
        const footer = createTemporaryObject(footer_component, test);
        const tall = footer.height;
        harness.set_state("usage_available", false);
        compare(part(footer, "plan_usage_percent").text, "");
        verify(!part(footer, "plan_usage_meter").item);
        compare(footer.height, tall - 12);
    }

    // An option's look by the view shown, and its click.
    function test_view_switch_option_data() {
        const rows = [];
        for (const view of [0, 1, 2]) {
            for (const index of [0, 1])
                rows.push({
                        "tag": "option " + index + " in view " + view,
                        "view": view,
                        "index": index
                    });
        }
        rows.push({
                "tag": "Spanish classic, light",
                "view": 0,
                "index": 0,
                "language": "es",
                "light": true
            });
        return rows;
    }
    function test_view_switch_option(data) {
        if (data.language)
            harness.select_language(data.language);
        if (data.light)
            MainWindow.theme.dark = false;
        MainWindow.view = data.view;
        const label = data.index === 0 ? (data.language === "es" ? "Clásica" : "Classic") : "Kanban";
        const option = createTemporaryObject(option_component, test, {
                "index": data.index,
                "label": label
            });
        const selected = data.view === data.index;
        const text = part(option, "view_option_label");
        const icon = part(option, "view_option_icon");
        compare(text.text, label);
        compare(text.font.weight, selected ? Font.DemiBold : Font.Normal);
        compare(text.color, selected ? Theme.text : Theme.text_secondary);
        compare(icon.color, selected ? Theme.accent : Theme.text_secondary);
        compare(icon.y, 10);
        compare(option.width, 95);
        compare(option.height, 34);
        // Icon and label are centred together.
        const left = icon.x;
        const right = 95 - (text.x + text.implicitWidth);
        fuzzyCompare(left, right, 0.01);
        compare(text.x - icon.x, 20);
        // The option itself offers no accessible action: its text is the label.
        compare(option.Accessible.role, Accessible.NoRole);
        compare(text.Accessible.role, Accessible.StaticText);
        compare(text.Accessible.name, label);
        mouseClick(option, 47, 17);
        compare(fixture.actions, ["view_chosen(" + data.index + ")"]);
    }

    // The welcome pane: heading by has_projects, one new_conversation("")
    // per click or press, and the button hugging its label.
    function test_welcome_pane_data() {
        return [{
                "tag": "no projects",
                "projects": false,
                "heading": "Welcome to Orilo",
                "label": "New conversation"
            }, {
                "tag": "projects",
                "projects": true,
                "heading": "Pick a conversation, or start one",
                "label": "New conversation"
            }, {
                "tag": "Spanish",
                "projects": true,
                "language": "es",
                "heading": "Elige una conversación, o empieza una",
                "label": "Nueva conversación"
            }, {
                "tag": "Spanish, no projects",
                "projects": false,
                "language": "es",
                "heading": "Te damos la bienvenida a Orilo",
                "label": "Nueva conversación"
            }];
    }
    function test_welcome_pane(data) {
        if (data.language)
            harness.select_language(data.language);
        harness.set_state("has_projects", data.projects);
        const pane = createTemporaryObject(welcome_component, test);
        const heading = part(pane, "welcome_heading");
        compare(heading.text, data.heading);
        compare(heading.Accessible.name, data.heading);
        const button = part(pane, "welcome_button");
        const label = part(pane, "welcome_button_label");
        compare(label.text, data.label);
        compare(button.Accessible.name, data.label);
        compare(button.width, label.implicitWidth + 56);
        compare(button.x, (1016 - button.width) / 2);
        // The block is centred: 14 between the cells, the button 6 into its cell.
        const cell = part(pane, "welcome_logo_cell");
        const total = 88 + heading.implicitHeight + part(pane, "welcome_explanation").implicitHeight + 40 + 42;
        fuzzyCompare(cell.y, (764 - total) / 2, 0.01);
        mouseClick(button, 20, 17);
        compare(calls, ['new_conversation("")']);
        button.Accessible.pressAction();
        compare(calls, ['new_conversation("")', 'new_conversation("")']);
    }

    // A pane narrower than the logo or the button puts them at x 0.
    function test_narrow_welcome_pane() {
        const pane = createTemporaryObject(welcome_component, test, {
                "width": 120
            });
        compare(part(pane, "welcome_logo").x, 0);
        const button = part(pane, "welcome_button");
        compare(button.width, 120);
        compare(button.x, 0);
    }

    property var calls: []
    Connections {
        target: harness
        function onRaised(name, args) {
            test.calls = test.calls.concat([name + "(" + args.map(a => JSON.stringify(a)).join(", ") + ")"]);
        }
    }
    function cleanup() {
        calls = [];
    }

    // The hint: centred in its 90 px block at width - 16, in both languages.
    function test_no_projects_hint_data() {
        return [{
                "tag": "English",
                "language": "en",
                "text": "Create a project with + to start. A project groups the conversations of one piece of work."
            }, {
                "tag": "Spanish",
                "language": "es",
                "text": "Crea un proyecto con + para empezar. Un proyecto agrupa las conversaciones de un mismo trabajo."
            }];
    }
    function test_no_projects_hint(data) {
        harness.select_language(data.language);
        const hint = createTemporaryObject(hint_component, test);
        const text = part(hint, "no_projects_text");
        compare(text.text, data.text);
        compare(text.Accessible.name, data.text);
        compare(hint.height, 90);
        compare(text.x, 8);
        compare(text.width, 224);
        verify(text.lineCount > 1);
        compare(text.y, (90 - text.implicitHeight) / 2);
        compare(text.color, Theme.text_secondary);
    }

    // The plan line fills in the plan literally.
    function test_account_plan_line_data() {
        return [{
                "tag": "a plan",
                "plan": "Pro",
                "text": "Plan Pro"
            }, {
                "tag": "dollar patterns",
                "plan": "$$ $&",
                "text": "Plan $$ $&"
            }];
    }
    function test_account_plan_line(data) {
        harness.set_state("account_plan", data.plan);
        const line = createTemporaryObject(plan_component, test);
        compare(line.text, data.text);
        compare(line.Accessible.name, data.text);
        compare(line.font.family, "Geist Mono");
        compare(line.elide, Text.ElideNone);
        verify(line.clip);
    }

    // The export line: first seen from its start, read-only for typing and for assistive
    // technology, selectable and copyable whole, scrolled to its last character by End.
    function test_path_hint_field() {
        const line = 'export PATH="/home/someone/with/a/rather/long/folder/name/.local/bin:$PATH"';
        harness.set_state("path_hint_command", line);
        const box = createTemporaryObject(command_component, test);
        const field = box.input;
        waitForRendering(field);
        compare(field.positionAt(1, field.height / 2), 0, "the first view begins with the line's start");
        compare(field.positionToRectangle(0).x, 0);
        verify(field.positionToRectangle(line.length).x > field.width, "the end is out of view");
        compare(box.height, 30);
        compare(box.radius, 7);
        compare(box.color, Theme.background_deep);
        compare(field.x, 10);
        compare(field.width, 252);
        compare(field.text, line);
        compare(field.color, Theme.text);
        verify(field.Accessible.readOnly);
        mouseClick(field, 5, 15);
        verify(field.activeFocus);
        keyClick("x");
        keyClick(Qt.Key_Backspace);
        compare(field.text, line);
        verify(!field.set_value("rm -rf"));
        compare(field.text, line);
        keyClick(Qt.Key_A, Qt.ControlModifier);
        compare(field.selectedText, line);
        field.copy();
        const probe = createTemporaryQmlObject("import QtQuick; TextEdit {}", test);
        probe.paste();
        compare(probe.text, line);
        keyClick(Qt.Key_End);
        compare(field.cursorPosition, line.length);
        // The last character is in view.
        const end = field.positionToRectangle(line.length);
        verify(end.x >= 0 && end.x <= field.width, "the end is scrolled into view");
        verify(field.positionToRectangle(0).x < 0, "the start scrolled out");
        compare(field.font.family, "Geist Mono");
        field.set_selection(0, line.length);
        compare(field.selectedText, line);
        harness.set_state("path_hint_command", "export PATH=\"/x:$PATH\"");
        compare(field.text, "export PATH=\"/x:$PATH\"");
        // A new long line shows from its start too.
        harness.set_state("path_hint_command", line + " # again");
        compare(field.positionAt(1, field.height / 2), 0);
    }
}
