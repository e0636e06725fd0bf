import QtQuick
import QtTest
import Orilo
import "Rows.js" as Rows

// Where a laid-out text's lines start, read from a TextEdit's own document, and where its
// characters lie in the styled text, as a long running text is cut by them.
TestCase {
    id: test

    name: "TextLines"
    width: 1000
    height: 800
    visible: true
    when: windowShown

    Component {
        id: edit_component

        TextEdit {
            visible: false
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            font.family: Theme.font
            font.pixelSize: 14
        }
    }

    function words(count) {
        const out = [];
        for (let i = 0; i < count; ++i)
            out.push(i % 7 === 3 ? "<b>strong " + i + "</b>" : i % 11 === 5 ? "<code>code_" + i + "()</code>" : "word" + i);
        return out.join(" ") + "<br>after a break, " + "unbroken".repeat(40) + " &amp; the end";
    }

    function test_lines_start_where_the_text_edit_starts_them_data() {
        return [200, 455, 900].map(w => ({
                        "tag": "width " + w,
                        "width": w
                    }));
    }

    function test_lines_start_where_the_text_edit_starts_them(data) {
        const edit = createTemporaryObject(edit_component, test, {
                "width": data.width,
                "text": Rows.styled(words(300))
            });
        const lines = TextLines.lines(edit.textDocument);
        verify(lines.starts.length > 3, "several lines: " + lines.starts.length);
        compare(lines.starts.length, lines.tops.length);
        compare(lines.starts[0], 0);
        for (let i = 0; i < lines.starts.length; ++i) {
            const start = edit.positionToRectangle(lines.starts[i]);
            // A line's first character is the first on its row, at the line's top.
            compare(start.x, 0, "line " + i);
            verify(Math.abs(start.y - lines.tops[i]) < 0.5, "line " + i + ": " + start.y + " against " + lines.tops[i]);
            if (i > 0) {
                const before = edit.positionToRectangle(lines.starts[i] - 1);
                verify(before.y < start.y, "line " + i + " starts a row");
                verify(lines.tops[i] > lines.tops[i - 1]);
            }
        }
        verify(Math.abs(lines.bottom - edit.contentHeight) < 0.5, lines.bottom + " against " + edit.contentHeight);
        TextLines.let_go(edit.textDocument);
        compare(edit.length, 0);
        compare(TextLines.lines(edit.textDocument).starts.length, 1);
        compare(TextLines.lines(null).starts.length, 0);
    }

    function test_places_in_styled_text_data() {
        const body = "ab &amp; <b>cd <i>e</i></b><br>f<a href=\"https://example.com/?a=1&amp;b=2\">link</a> g";
        return [{
                "tag": "characters, an entity and a tag",
                "body": body,
                "offset": 0,
                "open": [],
                "counts": [2, 3, 4],
                "places": [[2, []], [body.indexOf("<b>"), []], [body.indexOf("e</i>") + 1, ["<b>", "<i>"]]]
            }, {
                "tag": "a line break counts one, closing tags close",
                "body": body,
                "offset": 0,
                "open": [],
                "counts": [10, 1],
                "places": [[body.indexOf("<br>") + 4, []], [body.indexOf("f<a") + 1, []]]
            }, {
                "tag": "from inside a link",
                "body": body,
                "offset": body.indexOf("link"),
                "open": ["<a href=\"https://example.com/?a=1&amp;b=2\">"],
                "counts": [2, 4],
                "places": [[body.indexOf("nk</a>"), ["<a href=\"https://example.com/?a=1&amp;b=2\">"]], [body.length, []]]
            }, {
                "tag": "past the end",
                "body": "abc",
                "offset": 1,
                "open": ["<i>"],
                "counts": [10],
                "places": [[3, ["<i>"]]]
            }];
    }

    function test_places_in_styled_text(data) {
        const places = TextLines.places(data.body, data.offset, data.open, data.counts);
        compare(places.length, data.places.length);
        for (let i = 0; i < places.length; ++i) {
            compare(places[i].offset, data.places[i][0], "place " + i);
            compare(Array.from(places[i].open), data.places[i][1], "place " + i);
        }
    }

    Component {
        id: plain_edit_component

        TextEdit {
            visible: false
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font.family: Theme.font
        }
    }

    // A long text is cut into pieces where a line starts: the place must be the one the
    // TextEdit showing the piece starts its last line at, or the pieces do not look as one.
    function test_the_last_line_starts_where_the_text_edit_starts_it_data() {
        const sentence = "Step - the build prints a warning about an unused variable, then goes on. ";
        const rows = [];
        for (const width of [120, 411, 532])
            for (const pixels of [11.5, 14]) {
                rows.push({
                        "tag": "sentences, " + width + " px, font " + pixels,
                        "text": sentence.repeat(27).substring(0, 2000),
                        "width": width,
                        "pixels": pixels
                    });
                rows.push({
                        "tag": "one word, " + width + " px, font " + pixels,
                        "text": "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0NTY3ODkrLw".repeat(25).substring(0, 2000),
                        "width": width,
                        "pixels": pixels
                    });
            }
        rows.push({
                "tag": "shorter than a line",
                "text": "a few words",
                "width": 411,
                "pixels": 14
            });
        return rows;
    }

    function test_the_last_line_starts_where_the_text_edit_starts_it(data) {
        const edit = createTemporaryObject(plain_edit_component, test, {
                "width": data.width,
                "text": data.text,
                "font.pointSize": Theme.points(data.pixels)
            });
        const last = edit.positionAt(0, edit.positionToRectangle(edit.length).y + 1);
        compare(TextLines.last_line_start(data.text, edit.font, data.width), last);
    }
}
