import QtQuick
import QtTest
import Orilo

// A plain text measured without an item is as high as a Text of its font shows it, at any
// width: the blocks an answer does not make take the room they will take once made.
TestCase {
    id: test

    name: "PlainTextMeasure"
    width: 1000
    height: 800
    visible: true
    when: windowShown

    Component {
        id: text_component

        Text {
            visible: false
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
    Component {
        id: measure_component

        PlainTextMeasure {
        }
    }

    function test_as_high_as_a_text_data() {
        const texts = [["empty", ""], ["a word", "word"], ["wrapping words", "the build prints a warning about an unused variable, then goes on. ".repeat(9)], ["a long token", "x".repeat(700)], ["line breaks", "one\ntwo\n\nfour\n"], ["accents and emoji", "café, año, naïve — 日本語のテキスト 🚀 ".repeat(12)], ["tabs and spaces", "a\tb    c ".repeat(40)]];
        const fonts = [["body", {
                    "family": Theme.font,
                    "pixelSize": 14
                }], ["heading", {
                    "family": Theme.font,
                    "pixelSize": 16,
                    "weight": Font.DemiBold
                }], ["code", {
                    "family": Theme.font_mono,
                    "pointSize": Theme.points(12.5)
                }]];
        const rows = [];
        for (const [font_name, font] of fonts)
            for (const [text_name, text] of texts)
                rows.push({
                        "tag": font_name + ", " + text_name,
                        "font": font,
                        "text": text
                    });
        return rows;
    }

    // A measure's line height is a line of its font as it stands now, also when another
    // font's metrics were read first, and the same for every measure of that font.
    function test_line_height_follows_the_font() {
        const fonts = [{
                "family": Theme.font,
                "pixelSize": 14
            }, {
                "family": Theme.font,
                "pixelSize": 16,
                "weight": Font.DemiBold
            }, {
                "family": Theme.font_mono,
                "pointSize": Theme.points(12.5)
            }];
        const moved = createTemporaryObject(measure_component, test);
        for (const font of fonts) {
            const shown = createTemporaryObject(text_component, test, {
                    "text": "x"
                });
            const fresh = createTemporaryObject(measure_component, test);
            for (const key in font) {
                shown.font[key] = font[key];
                fresh.font[key] = font[key];
            }
            moved.font = fresh.font;
            compare(moved.line_height, shown.implicitHeight, JSON.stringify(font));
            compare(fresh.line_height, moved.line_height);
            compare(fresh.char_width, moved.char_width);
            verify(moved.char_width > 0);
        }
    }

    function test_as_high_as_a_text(data) {
        const shown = createTemporaryObject(text_component, test);
        const measure = createTemporaryObject(measure_component, test);
        for (const key in data.font) {
            shown.font[key] = data.font[key];
            measure.font[key] = data.font[key];
        }
        for (const width of [120, 333, 587.5, 900]) {
            shown.width = width;
            shown.text = data.text;
            compare(measure.height(data.text, width), shown.implicitHeight, "at " + width);
        }
    }
}
