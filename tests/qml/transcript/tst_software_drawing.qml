import QtQuick
import QtTest
import Orilo

// What Qt's software scene graph draws, which the program uses wherever GL would rasterize in
// software (this test runs on it): the links of a long answer are underlined, and nothing else.
TestCase {
    id: test

    name: "SoftwareDrawing"
    width: 1500
    height: 1000
    visible: true
    when: windowShown

    Component {
        id: entry_component

        MarkdownBlockEntry {
            width: 700
        }
    }

    // The same styled text with no underline at all, drawn beside the answer.
    Component {
        id: bare_component

        Text {
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            font.family: Theme.font
            font.pixelSize: 14
            color: Theme.text
        }
    }

    function cleanup() {
        harness.reset();
    }

    function all_named(item, name, found) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i];
            if (child.objectName === name)
                found.push(child);
            all_named(child, name, found);
        }
        return found;
    }

    // A long paragraph with links of every sort: bare addresses, links with a text, one at its
    // very start and ones that wrap.
    function linked_paragraph() {
        const words = ["the", "build", "log", "shows", "**several**", "warnings", "in", "`make`", "and", "*then*", "some", "more", "words"];
        let text = "https://example.com/start opens it. ";
        for (let i = 0; i < 300; ++i) {
            if (i % 29 === 7)
                text += "https://example.com/docs/page-" + i + " ";
            else if (i % 37 === 11)
                text += "[the guide for part " + i + " of the long manual](https://example.com/guide/" + i + ") ";
            else
                text += words[(i * 7) % words.length] + " ";
        }
        return text.trim();
    }

    function test_only_links_are_underlined() {
        const blocks = harness.answer_blocks(linked_paragraph());
        compare(blocks.length, 1);
        const entry = createTemporaryObject(entry_component, test, {
                "block": {
                    "kind": blocks[0][0],
                    "language": blocks[0][1],
                    "styled": blocks[0][2],
                    "text": blocks[0][3]
                }
            });
        tryVerify(() => all_named(entry, "body", []).length > 0 && all_named(entry, "link_stop", []).length > 0, 5000, "the answer is drawn with its links");
        // Each piece beside the same text drawn bare, in one picture of the window.
        const bodies = all_named(entry, "body", []);
        const bare_x = 760;
        for (const body of bodies)
            createTemporaryObject(bare_component, test, {
                    "x": bare_x,
                    "y": body.mapToItem(test, 0, 0).y,
                    "width": body.width,
                    "text": body.text.replace("<style>a{", "<style>a{text-decoration:none;")
                });
        waitForRendering(test);
        const image = grabImage(test);
        let under_links = 0;
        for (let i = 0; i < bodies.length; ++i) {
            const body = bodies[i];
            const top = body.mapToItem(test, 0, 0);
            const differs = (x, y) => image.red(top.x + x, top.y + y) !== image.red(bare_x + x, top.y + y) || image.blue(top.x + x, top.y + y) !== image.blue(bare_x + x, top.y + y);
            let stray = "";
            for (let y = 0; y < body.height && stray === ""; ++y) {
                for (let x = 0; x < body.width; ++x) {
                    if (!differs(x, y))
                        continue;
                    // An underline pixel lies under a link, give or take its edge.
                    if (body.linkAt(x, y) !== "" || body.linkAt(x - 2, y) !== "" || body.linkAt(x + 2, y) !== "" || body.linkAt(x, y - 2) !== "") {
                        ++under_links;
                        continue;
                    }
                    stray = x + "," + y;
                    break;
                }
            }
            compare(stray, "", "a pixel drawn under no link in piece " + i);
            // Every link on one line has its underline.
            for (const stop of all_named(body.parent, "link_stop", [])) {
                if (stop.width >= body.width)
                    continue;
                let lit = 0;
                for (let y = Math.round(stop.y + stop.height / 2); y < stop.y + stop.height; ++y)
                    for (let x = Math.round(stop.x); x < stop.x + stop.width; ++x)
                        if (differs(x, y))
                            ++lit;
                verify(lit >= stop.width / 2, "the link " + stop.Accessible.name + " is underlined");
            }
        }
        verify(under_links > 0);
    }
}
