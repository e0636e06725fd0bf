import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "PaneHeaderAndDetails"
    when: windowShown
    visible: true
    width: 1000
    height: 702

    PaneFixture {
        id: fixture
    }
    Component {
        id: pane_component
        ConversationPane {
            width: test.width
            height: test.height
            conversation_id: "conv-a"
            title: "Fix the build"
            description: "It fails on CI"
            folder: "~/src/app"
        }
    }

    property var pane: null
    property var header: null
    property var editor: null

    function init() {
        fixture.reset();
        pane = createTemporaryObject(pane_component, test, {
                "items": fixture.model([])
            });
        fixture.record(pane);
        waitForRendering(pane);
        header = pane.header;
        editor = pane.details_popover.editor;
    }

    function test_status_chip_data() {
        return [0, 1, 2, 3, 4].map(column => ({
                        "tag": "column " + column,
                        "column": column,
                        "text": ["To do", "In progress", "In review", "Done", ""][column],
                        "dot": [() => Theme.text_secondary, () => Theme.brand, () => Theme.success, () => Theme.text_muted, () => Theme.text_secondary][column]
                    }));
    }
    function test_status_chip(data) {
        pane.column = data.column;
        waitForRendering(header);
        compare(header.chip_text.text, data.text);
        compare(header.chip_dot.color, data.dot());
        compare(header.chip.width, header.chip_text.implicitWidth + 38);
    }

    function test_status_chip_in_spanish() {
        harness.select_language("es");
        pane.column = 2;
        compare(header.chip_text.text, "En revisión");
    }

    // Unseen, the button takes no pointer, but assistive technology still finds and presses it.
    function test_edit_button_shows_on_hover() {
        mouseMove(test, 500, 400);
        compare(header.edit_button.face.opacity, 0);
        verify(!header.edit_button.contains(Qt.point(11, 11)));
        verify(header.edit_button.visible);
        compare(header.edit_button.Accessible.name, "Edit details");
        mouseMove(header, 600, 30);
        tryCompare(header.edit_button.face, "opacity", 1);
        verify(header.edit_button.contains(Qt.point(11, 11)));
    }

    function test_short_titles_show_whole_data() {
        return ["Live", "A", "Mixed answer", "Tools and permissions", "Ünïcödé ñ"].map(title => ({
                        "tag": title,
                        "title": title
                    }));
    }
    function test_short_titles_show_whole(data) {
        pane.title = data.title;
        waitForRendering(header);
        verify(!header.title_text.truncated, data.title);
    }

    function test_long_title_and_folder_elide() {
        pane.title = "A very long title ".repeat(20);
        pane.folder = "/home/someone/" + "deep/".repeat(60);
        waitForRendering(header);
        verify(header.title_text.truncated);
        verify(header.folder_text.truncated);
        verify(header.title_text.x + header.title_text.width + 26 <= header.chip.x);
    }

    function test_popover_data() {
        return [{
                "tag": "save",
                "action": () => {
                    editor.title_input.text = "New title";
                    editor.description_input.text = "New description";
                    mouseClick(editor.save_button);
                },
                "open": false,
                "calls": ['save_details("conv-a", "New title", "New description")']
            }, {
                "tag": "Enter in the title saves",
                "action": () => keyClick(Qt.Key_Return),
                "open": false,
                "calls": ['save_details("conv-a", "Fix the build", "It fails on CI")']
            }, {
                "tag": "cancel raises nothing",
                "action": () => mouseClick(editor.cancel_button),
                "open": false,
                "calls": []
            }, {
                "tag": "Escape cancels",
                "action": () => keyClick(Qt.Key_Escape),
                "open": false,
                "calls": []
            }, {
                "tag": "a blank title cannot be saved",
                "action": () => {
                    editor.title_input.text = "   ";
                    keyClick(Qt.Key_Return);
                    mouseClick(editor.save_button);
                },
                "open": true,
                "calls": []
            }, {
                "tag": "the edit button again closes without saving",
                "action": () => mouseClick(header.edit_button),
                "open": false,
                "calls": []
            }];
    }
    function test_popover(data) {
        mouseMove(header, 600, 30);
        mouseClick(header.edit_button);
        verify(pane.details_open);
        compare(editor.title_input.text, "Fix the build");
        compare(editor.title_input.selectedText, "Fix the build");
        verify(editor.title_input.activeFocus);
        data.action();
        compare(pane.details_open, data.open);
        compare(fixture.calls, data.calls);
    }

    // Another conversation, another page, or the account leaving: the popover closes and its
    // unsaved texts go, as on Escape; nothing is saved, and it opens again on what is current.
    function test_popover_closes_when_its_conversation_goes_data() {
        return [{
                "tag": "another conversation",
                "change": () => {
                    pane.conversation_id = "conv-b";
                    pane.title = "Other";
                },
                "undo": () => {},
                "title": "Other"
            }, {
                "tag": "another page in front",
                "change": () => pane.in_front = false,
                "undo": () => pane.in_front = true,
                "title": "Fix the build"
            }, {
                "tag": "signed out",
                "change": () => pane.signed_in = false,
                "undo": () => pane.signed_in = true,
                "title": "Fix the build"
            }];
    }
    function test_popover_closes_when_its_conversation_goes(data) {
        mouseClick(header.edit_button);
        editor.title_input.text = "Typed for A";
        data.change();
        verify(!pane.details_open);
        data.undo();
        keyClick(Qt.Key_Return);
        compare(fixture.calls, []);
        mouseClick(header.edit_button);
        compare(editor.title_input.text, data.title);
    }

    // Save closes the popover before the core hears of it.
    function test_save_closes_first() {
        let open_when_saved = null;
        pane.save_details.connect(() => open_when_saved = pane.details_open);
        pane.toggle_details();
        keyClick(Qt.Key_Return);
        compare(open_when_saved, false);
    }

    // Opening copies the current texts in; a change of the row while editing keeps the typing.
    function test_open_copies_the_texts_in() {
        pane.toggle_details();
        editor.title_input.text = "typed";
        pane.title = "Renamed elsewhere";
        compare(editor.title_input.text, "typed");
        mouseClick(editor.cancel_button);
        pane.toggle_details();
        compare(editor.title_input.text, "Renamed elsewhere");
    }

    function test_closed_popover_lets_clicks_through() {
        const popover = pane.details_popover;
        const x = popover.x + 100;
        const y = popover.y + 100;
        verify(!popover.visible);
        verify(pane.childAt(x, y) !== popover);
        pane.toggle_details();
        compare(pane.childAt(x, y), popover);
    }

    function test_open_popover_takes_clicks() {
        pane.toggle_details();
        const popover = pane.details_popover;
        verify(popover.visible);
        mouseClick(pane, popover.x + popover.width - 4, popover.y + 4);
        verify(pane.details_open, "a click on the card's margin does nothing");
    }

    function test_activity_button_toggles_the_panel() {
        mouseClick(header.activity_button);
        verify(pane.activity_open);
        mouseClick(header.activity_button);
        verify(!pane.activity_open);
    }
}
