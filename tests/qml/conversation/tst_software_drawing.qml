import QtQuick
import QtTest
import Orilo

// What Qt's software scene graph leaves on the screen, which the program uses wherever GL would
// rasterize in software (this test runs on it): rows scrolled under the pane's header leave
// nothing of themselves over it.
TestCase {
    id: test

    name: "SoftwareDrawing"
    width: 1000
    height: 702
    visible: true
    when: windowShown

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
            folder: "~/src/app"
        }
    }

    function init() {
        fixture.reset();
    }

    function test_rows_scrolled_under_the_header_leave_nothing_over_it() {
        const rows = [];
        for (let i = 0; i < 40; ++i)
            rows.push(i % 2 === 0 ? fixture.row({
                        "kind": ItemKind.User,
                        "text": "Question " + i
                    }) : fixture.answer("Answer " + i + ", a line of it.\n\nAnd a second paragraph.", false));
        const pane = createTemporaryObject(pane_component, test, {
                "items": harness.make_model(fixture.roles, rows)
            });
        const list = pane.message_list;
        waitForRendering(list);
        // Each wheel step takes the rows, their avatars among them, under the header a bit
        // further, drawing the window between steps.
        for (let step = 0; step < 12; ++step) {
            mouseWheel(list, 300, 200, 0, 60);
            waitForRendering(list);
            compare(harness.stale_pixel(pane.header), "", "after wheel step " + step);
        }
    }
}
