import QtQuick
import QtTest
import Orilo
import "Rows.js" as Rows

TestCase {
    id: test

    name: "MarkdownBlocks"
    width: 1000
    height: 800
    visible: true
    when: windowShown

    Component {
        id: host_component

        Item {
            id: host

            property alias model: entries.model
            property bool streaming: false

            width: 820
            height: 800

            Column {
                width: host.width

                Repeater {
                    id: entries

                    delegate: MarkdownBlockEntry {
                        required property var model

                        width: host.width
                        block: model
                        streaming: host.streaming
                    }
                }
            }

            function entry(i) {
                return entries.itemAt(i);
            }
            function shown(i) {
                const loaders = entries.itemAt(i).children[0].children;
                for (let k = 0; k < loaders.length; ++k) {
                    if (loaders[k].item)
                        return loaders[k].item;
                }
                return null;
            }
        }
    }

    Component {
        id: spy_component

        SignalSpy {
            signalName: "open_link"
        }
    }

    function cleanup() {
        harness.reset();
    }

    function blocks(list, width) {
        const host = createTemporaryObject(host_component, test, {
                "width": width || 820
            });
        host.model = Rows.blocks_model(harness, list);
        return host;
    }

    function paragraph(inner, plain) {
        return {
            "kind": 0,
            "text": plain,
            "styled": Rows.styled(inner)
        };
    }

    // Running texts whose styled form is wider than their plain twin: bold words, code spans.
    function test_styled_text_fits_its_block_data() {
        const cases = [];
        const texts = [["<b>Bold words are wider than plain ones</b> and wrap sooner when the line is nearly full of them, " + "<b>so the styled text needs more lines</b>.", "Bold words are wider than plain ones and wrap sooner when the line is nearly full of them, so the styled text needs more lines."], ["Use <code>std::vector&lt;std::string&gt;</code> with <code>reserve()</code> before <code>push_back</code> " + "in <b><i>hot loops</i></b> of the parser and <code>emplace_back</code> elsewhere.", "Use std::vector<std::string> with reserve() before push_back in hot loops of the parser and emplace_back elsewhere."], ["<b>" + "strong ".repeat(40) + "</b>", "strong ".repeat(40)]];
        for (let t = 0; t < texts.length; ++t) {
            for (let width = 300; width <= 820; width += 65)
                cases.push({
                        "tag": "text " + t + " at " + width,
                        "styled": texts[t][0],
                        "plain": texts[t][1],
                        "width": width
                    });
        }
        return cases;
    }

    function test_styled_text_fits_its_block(data) {
        for (const kind of [0, 3]) {
            const host = blocks([{
                        "kind": kind,
                        "text": data.plain,
                        "styled": Rows.styled(data.styled)
                    }], data.width);
            const block = host.shown(0);
            const body = findChild(block, "body");
            const measure = findChild(block, "measure");
            verify(block.height >= body.contentHeight, "kind " + kind + ": " + block.height + " < " + body.contentHeight);
            verify(block.height >= measure.implicitHeight);
            compare(host.entry(0).height, block.height);
            compare(body.height, block.height);
        }
    }

    function test_links_take_the_accent_colour_data() {
        return [{
                "tag": "dark",
                "dark": true
            }, {
                "tag": "light",
                "dark": false
            }];
    }

    function test_links_take_the_accent_colour(data) {
        MainWindow.theme.dark = data.dark;
        const host = blocks([paragraph("<a href=\"https://example.com\">a link</a> and text", "a link and text"), {
                    "kind": 3,
                    "text": "quoted",
                    "styled": Rows.styled("<a href=\"https://example.com\">quoted</a>")
                }]);
        for (let i = 0; i < 2; ++i) {
            const body = findChild(host.shown(i), "body");
            verify(body.text.indexOf("@link@") < 0, "no placeholder left");
            verify(body.text.indexOf(String(Theme.accent)) > 0, "the accent colour " + Theme.accent + " in " + body.text);
        }
        MainWindow.theme.dark = !data.dark;
        const body = findChild(host.shown(0), "body");
        verify(body.text.indexOf(String(Theme.accent)) > 0, "follows the palette");
    }

    function test_link_clicks_data() {
        return [{
                "tag": "left button",
                "button": Qt.LeftButton,
                "opened": ["https://example.com/?a=1&b=2"]
            }, {
                "tag": "right button",
                "button": Qt.RightButton,
                "opened": []
            }, {
                "tag": "middle button",
                "button": Qt.MiddleButton,
                "opened": []
            }];
    }

    function test_link_clicks(data) {
        for (const kind of [0, 3]) {
            const host = blocks([{
                        "kind": kind,
                        "text": "a link here",
                        "styled": Rows.styled("<a href=\"https://example.com/?a=1&amp;b=2\">a link</a> here")
                    }]);
            const spy = createTemporaryObject(spy_component, test, {
                    "target": host.entry(0)
                });
            const body = findChild(host.shown(0), "body");
            verify(body.linkAt(8, 8) !== "", "a link under the point");
            mouseClick(body, 8, 8, data.button);
            compare(spy.count, data.opened.length, "kind " + kind);
            if (data.opened.length > 0)
                compare(spy.signalArguments[0][0], data.opened[0]);
            mouseClick(body, body.width - 4, 8, Qt.LeftButton);
            compare(spy.count, data.opened.length, "a click beside the link opens nothing");
        }
    }

    function test_quote_bar_data() {
        return [{
                "tag": "one line",
                "text": "short"
            }, {
                "tag": "many lines",
                "text": "line one\nline two\nline three\nline four"
            }];
    }

    function test_quote_bar(data) {
        const host = blocks([{
                    "kind": 3,
                    "text": data.text,
                    "styled": Rows.styled(data.text.replace(/\n/g, "<br>"))
                }], 600);
        const block = host.shown(0);
        const bar = findChild(block, "bar");
        const body = findChild(block, "body");
        compare(bar.width, 3);
        compare(bar.height, block.height);
        verify(block.height > 0);
        compare(body.mapToItem(block, 0, 0).x, 13);
        compare(body.width, 587);
        verify(Qt.colorEqual(bar.color, Theme.peach));
        verify(Qt.colorEqual(body.color, Theme.text_secondary));
    }

    function test_code_block_data() {
        return [{
                "tag": "no language",
                "language": "",
                "code": "int main() {\n\n    return 0;\n}"
            }, {
                "tag": "a language, case kept",
                "language": "TypeScript",
                "code": "const x = 1;"
            }, {
                "tag": "a long token wraps inside",
                "language": "",
                "code": "x".repeat(400)
            }, {
                "tag": "a long line wraps inside",
                "language": "sh",
                "code": "echo " + "word ".repeat(200)
            }];
    }

    function test_code_block(data) {
        const host = blocks([{
                    "kind": 1,
                    "text": data.code,
                    "language": data.language
                }], 500);
        const block = host.shown(0);
        const label = findChild(block, "language_label");
        const code = findChild(block, "code_pieces");
        const piece = findChild(block, "piece_0");
        compare(label.visible, data.language !== "");
        if (data.language === "") {
            compare(code.y, 12);
        } else {
            compare(label.text, data.language);
            compare(label.y, 8);
            compare(code.y, 8 + label.height + 6);
        }
        compare(block.height, code.y + code.height + 12);
        compare(code.x, 12);
        compare(code.width, 476);
        verify(piece.contentWidth <= code.width + 0.5, "stays inside: " + piece.contentWidth);
        compare(piece.text, data.code);
        verify(Qt.colorEqual(block.color, "#26292e"));
        verify(Qt.colorEqual(piece.color, "#ecebe4"));
        MainWindow.theme.dark = !MainWindow.theme.dark;
        verify(Qt.colorEqual(block.color, "#26292e"), "the same in both palettes");
    }

    function lines(from, to) {
        const out = [];
        for (let i = from; i < to; ++i)
            out.push("line " + i + " of the code");
        return out.join("\n");
    }

    function test_long_code_in_pieces() {
        const code = lines(0, 120);
        const host = blocks([{
                    "kind": 1,
                    "text": code
                }], 600);
        const block = host.shown(0);
        const first = findChild(block, "piece_0");
        compare(first.text, lines(0, 50));
        compare(findChild(block, "piece_1").text, lines(50, 100));
        compare(findChild(block, "piece_2").text, lines(100, 120));
        const code_column = findChild(block, "code_pieces");
        compare(code_column.height, first.height * 2 + findChild(block, "piece_2").height);

        // The code grows: only the last piece changes, and a fourth one starts.
        const grown = lines(0, 151);
        harness.set_row(host.model, 0, [1, "", "", grown, null, 0, false]);
        verify(findChild(block, "piece_0") === first, "the first piece stays");
        compare(findChild(block, "piece_2").text, lines(100, 150));
        compare(findChild(block, "piece_3").text, lines(150, 151));

        // Selecting all and copying takes the whole code.
        const area = findChild(block, "selection_area");
        mouseClick(area, 10, 5);
        keySequence(StandardKey.SelectAll);
        compare(block.selected_text_value, grown);

        // A drag from the first piece into the third selects across the pieces.
        const third_y = findChild(block, "piece_2").mapToItem(area, 0, 0).y;
        mousePress(area, 0, 1);
        mouseMove(area, 60, third_y + 1);
        mouseRelease(area, 60, third_y + 1);
        const selected = block.selected_text_value;
        verify(selected.startsWith(lines(0, 100) + "\nline "), selected.substring(0, 40));
        verify(selected.length < grown.length);
        verify(first.selectedText.length > 0 && findChild(block, "piece_1").selectedText.length > 0);

        // The code is cut back: the pieces follow.
        harness.set_row(host.model, 0, [1, "", "", lines(0, 10), null, 0, false]);
        compare(findChild(block, "piece_0").text, lines(0, 10));
        compare(findChild(block, "piece_1"), null);
    }

    Component {
        id: scrolled_code_component

        ListView {
            property string code: ""

            width: 600
            height: 300
            model: 1
            delegate: MarkdownBlock {
                width: 600
                code: ListView.view.code
            }
        }
    }

    // A drag in a code block inside a list that scrolls selects lines and leaves the list
    // where it is, move after move.
    function test_a_drag_in_code_inside_a_list_selects() {
        const list = createTemporaryObject(scrolled_code_component, test, {
                "code": lines(0, 80)
            });
        tryVerify(() => list.itemAtIndex(0) !== null && list.contentHeight > list.height * 2);
        const block = list.itemAtIndex(0);
        const area = findChild(block, "selection_area");
        const line = findChild(block, "piece_0").height / 50;
        mousePress(area, 0, line / 2);
        for (let step = 1; step <= 12; ++step)
            mouseMove(area, step * 5, line / 2 + step * line / 2, -1, Qt.LeftButton);
        mouseRelease(area, 64, line / 2 + 6 * line);
        compare(list.contentY, 0, "the list did not move");
        const selected = block.selected_text_value;
        verify(selected.startsWith(lines(0, 6) + "\nline 6"), "six lines and some selected: " + selected);
        verify(selected.length < lines(0, 7).length, selected);
    }

    // Far from the view a piece leaves the window: each frame's drawing would visit its lines.
    // It keeps its place, its selection and its part of a copy.
    function test_long_code_keeps_only_the_pieces_near_the_view_in_the_window() {
        const code = lines(0, 400);
        const host = blocks([{
                    "kind": 1,
                    "text": code
                }], 600);
        const block = host.shown(0);
        block.view_top = 0;
        block.view_bottom = 300;
        // Out of the window a piece is no visual child: found by its holder in the column.
        const code_column = findChild(block, "code_pieces");
        const pieces = [];
        for (let i = 0; i < code_column.children.length; ++i) {
            if (code_column.children[i].edit)
                pieces.push(code_column.children[i].edit);
        }
        compare(pieces.length, 8);
        const first = pieces[0];
        const last = pieces[7];
        verify(first.parent !== null, "near the view, in the window");
        compare(last.parent, null, "far from it, out of the window");
        const total = pieces.reduce((sum, piece) => sum + piece.height, 0);
        verify(last.height > 0);
        compare(code_column.height, total, "every piece keeps its height");
        mouseClick(findChild(block, "selection_area"), 10, 5);
        keySequence(StandardKey.SelectAll);
        compare(block.selected_text_value, code, "a copy takes the pieces out of the window too");
        block.view_top = code_column.height - 300;
        block.view_bottom = code_column.height;
        verify(last.parent !== null, "the end comes in as the view reaches it");
        compare(first.parent, null);
        verify(last.selectedText.length > 0, "with its selection");
    }

    function test_streaming_code_shows_once_per_frame() {
        const host = blocks([{
                    "kind": 1,
                    "text": "a"
                }]);
        host.streaming = true;
        const block = host.shown(0);
        const piece = findChild(block, "piece_0");
        harness.set_row(host.model, 0, [1, "", "", "ab", null, 0, false]);
        harness.set_row(host.model, 0, [1, "", "", "abc", null, 0, false]);
        compare(piece.text, "a", "not before the next frame");
        tryCompare(piece, "text", "abc");
        harness.set_row(host.model, 0, [1, "", "", "abcd", null, 0, false]);
        host.streaming = false;
        compare(piece.text, "abcd", "the final text at once");
    }

    // A block let go and made again while its answer streams has its height at once: its
    // list places the blocks after it by that height.
    function test_block_made_again_while_streaming_data() {
        const text = "the build prints a warning about an unused variable, then goes on. ".repeat(12);
        return [{
                "tag": "paragraph",
                "kind": 0,
                "text": text
            }, {
                "tag": "quote",
                "kind": 3,
                "text": text
            }, {
                "tag": "code",
                "kind": 1,
                "text": lines(0, 30)
            }];
    }

    function test_block_made_again_while_streaming(data) {
        const host = blocks([{
                    "kind": data.kind,
                    "text": data.text,
                    "styled": Rows.styled(data.text)
                }], 600);
        const entry = host.entry(0);
        const height = entry.height;
        verify(height > 100, "several lines: " + height);
        host.streaming = true;
        entry.near = false;
        compare(host.shown(0), null, "let go");
        compare(entry.height, height, "kept while not made");
        entry.near = true;
        verify(host.shown(0) !== null, "made again");
        compare(entry.height, height, "made again");
    }

    function test_heading_data() {
        return [{
                "tag": "short",
                "text": "Results"
            }, {
                "tag": "long token",
                "text": "H".repeat(300)
            }];
    }

    function test_heading(data) {
        const host = blocks([{
                    "kind": 2,
                    "text": data.text
                }], 400);
        const heading = host.shown(0);
        compare(heading.text, data.text);
        verify(heading.readOnly);
        compare(heading.font.pixelSize, 16);
        compare(heading.font.weight, Font.DemiBold);
        verify(heading.contentWidth <= 400.5);
        compare(host.entry(0).height, heading.height);
    }

    function test_kind_changes_in_place_data() {
        return [{
                "tag": "paragraph to code",
                "from": 0,
                "to": 1
            }, {
                "tag": "paragraph to quote",
                "from": 0,
                "to": 3
            }, {
                "tag": "code to unknown",
                "from": 1,
                "to": 7
            }];
    }

    function test_kind_changes_in_place(data) {
        const host = blocks([{
                    "kind": data.from,
                    "text": "x = 1",
                    "styled": Rows.styled("x = 1")
                }]);
        const entry = host.entry(0);
        const before = host.shown(0);
        harness.set_row(host.model, 0, [data.to, "", Rows.styled("x = 1"), "x = 1", null, 0, false]);
        compare(host.entry(0), entry);
        verify(host.shown(0) !== before);
        if (data.to === 7) {
            compare(host.shown(0), null);
            compare(entry.height, 0);
        } else {
            compare(entry.height, host.shown(0).height);
        }
    }

    Component {
        id: whole_component

        StyledBody {
        }
    }

    // A long running text, with spans and a link that the pieces' cuts may fall inside.
    function long_text(words) {
        const styled = [], plain = [];
        for (let i = 0; i < words; ++i) {
            if (i % 9 === 3) {
                styled.push("<b>strong words " + i + " &amp; more</b>");
                plain.push("strong words " + i + " & more");
            } else if (i % 13 === 5) {
                styled.push("<a href=\"https://example.com/" + i + "\">a link " + i + "</a>");
                plain.push("a link " + i);
            } else if (i % 17 === 8) {
                styled.push("<i>an emphasis that runs on <code>code()</code> for a while</i>");
                plain.push("an emphasis that runs on code() for a while");
            } else {
                styled.push("word" + i);
                plain.push("word" + i);
            }
        }
        return {
            "styled": Rows.styled(styled.join(" ")),
            "plain": plain.join(" ")
        };
    }

    function pieces_of(block) {
        const out = [];
        for (let i = 0; findChild(block, "text_piece_" + i); ++i)
            out.push(findChild(block, "text_piece_" + i));
        return out;
    }

    // The pieces, laid one under the other, show the text as it is shown whole.
    function compare_with_whole(block, text, width, what) {
        // The text is cut once both its texts have come, and with no view to go by, the
        // pieces past a frame's making budget are made at the next frames.
        tryVerify(() => !findChild(block, "text_pieces").cutting_later && pieces_of(block).every(p => findChild(p, "body") !== null) && pieces_of(block).map(p => p.plain).join("").replace(/\s/g, "") === text.plain.replace(/\s/g, ""), 20000, what + ": every piece made");
        const pieces = pieces_of(block);
        const whole = createTemporaryObject(whole_component, test, {
                "width": width,
                "text": text.styled
            });
        let styled_height = 0, plain = "", height = 0;
        for (const piece of pieces) {
            styled_height += findChild(piece, "body").contentHeight;
            height += piece.height;
            plain += findChild(piece, "measure").text;
        }
        verify(pieces.length > 2, what + ": in pieces");
        // A cut anywhere but where a line starts would break a line in two.
        verify(Math.abs(styled_height - whole.contentHeight) < 0.5, what + ": " + styled_height + " against " + whole.contentHeight + " shown whole");
        compare(plain.replace(/\s/g, ""), text.plain.replace(/\s/g, ""), what + ": the plain text");
        tryVerify(() => Math.abs(block.height - height) < 0.5, 1000, what + ": " + block.height + " high, its pieces " + height);
        verify(block.height >= whole.contentHeight - 0.5, what + ": " + block.height + " < " + whole.contentHeight);
    }

    function test_long_text_in_pieces_data() {
        return [300, 500, 820].map(w => ({
                        "tag": "width " + w,
                        "width": w
                    }));
    }

    function test_long_text_in_pieces(data) {
        for (const kind of [0, 3]) {
            const text = long_text(900);
            const host = blocks([{
                        "kind": kind,
                        "text": text.plain,
                        "styled": text.styled
                    }], data.width);
            const block = host.shown(0);
            const inner = kind === 3 ? data.width - 13 : data.width;
            compare_with_whole(block, text, inner, "kind " + kind);

            // The text grows: the pieces before the last stay as they are.
            const first = findChild(block, "text_piece_0");
            const first_text = findChild(first, "body").text;
            const grown = long_text(1300);
            harness.set_row(host.model, 0, [kind, "", grown.styled, grown.plain, null, 0, false]);
            verify(findChild(block, "text_piece_0") === first, "the first piece stays");
            compare(findChild(first, "body").text, first_text);
            compare_with_whole(block, grown, inner, "kind " + kind + " grown");

            // An earlier change and a new width cut the text again.
            const changed = {
                "styled": grown.styled.replace("word1 ", "<b>word1</b> "),
                "plain": grown.plain
            };
            harness.set_row(host.model, 0, [kind, "", changed.styled, changed.plain, null, 0, false]);
            compare_with_whole(block, changed, inner, "kind " + kind + " changed");
            host.width = data.width - 40;
            compare_with_whole(block, changed, inner - 40, "kind " + kind + " narrower");
        }
    }

    function test_streaming_long_text_lays_out_its_end() {
        const host = blocks([{
                    "kind": 0,
                    "text": "",
                    "styled": Rows.styled("")
                }], 600);
        host.streaming = true;
        const block = host.shown(0);
        let kept = null;
        for (let words = 50; words <= 1200; words += 50) {
            const text = long_text(words);
            harness.set_row(host.model, 0, [0, "", text.styled, text.plain, null, 0, false]);
            wait(20);
            if (!kept && findChild(block, "text_piece_1"))
                kept = findChild(block, "text_piece_0");
        }
        verify(kept !== null, "cut while it streamed");
        compare(findChild(block, "text_piece_0"), kept, "the first piece stayed");
        host.streaming = false;
        compare_with_whole(block, long_text(1200), 600, "streamed");
    }

    // A long text that arrives whole, while it streams or not, is cut a part at a time, over
    // frames, with its end shown from the first frame on, and then shows as it would whole.
    function test_long_text_arriving_at_once_is_cut_over_frames_data() {
        return [true, false].map(streaming => ({
                        "tag": streaming ? "streaming" : "opened",
                        "streaming": streaming
                    }));
    }

    function test_long_text_arriving_at_once_is_cut_over_frames(data) {
        const host = blocks([{
                    "kind": 0,
                    "text": "",
                    "styled": Rows.styled("")
                }], 600);
        host.streaming = data.streaming;
        const block = host.shown(0);
        let text = long_text(20000);
        harness.set_row(host.model, 0, [0, "", text.styled, text.plain, null, 0, false]);
        const ready = () => pieces_of(block).filter(p => p.model.ready);
        let all = text.plain.replace(/\s/g, "").length;
        const cut = () => ready().map(p => p.plain).join("").replace(/\s/g, "").length;
        // The first cut, at the next frame, leaves most of it for later ones, and shows the end.
        tryVerify(() => ready().length > 1, 5000, "cut at a frame");
        verify(cut() < all, "not all cut in one go: " + cut() + " of " + all);
        const end = findChild(block, "text_end");
        verify(end.visible && end.plain.length > 1000 && text.plain.endsWith(end.plain), "the end shows: " + end.plain.length);
        tryVerify(() => findChild(end, "body") !== null && end.height > 100, 1000, "the end is made: " + end.height);
        const waiting = findChild(block, "text_rest");
        verify(waiting.visible && waiting.height > 1000, "the rest waits in its room: " + waiting.height);
        const last = pieces_of(block)[pieces_of(block).length - 1];
        const top_of = item => item.mapToItem(block, 0, 0).y;
        verify(Math.abs(top_of(last) + last.height - top_of(waiting)) < 0.5 && Math.abs(top_of(waiting) + waiting.height - top_of(end)) < 0.5, "the end after the rest after the pieces");
        if (data.streaming) {
            // More streams in: the end shown grows from where it began.
            const began = end.plain.substring(0, 200);
            const grown = long_text(20040);
            harness.set_row(host.model, 0, [0, "", grown.styled, grown.plain, null, 0, false]);
            tryVerify(() => end.plain.length > began.length && grown.plain.endsWith(end.plain), 2000, "the end follows the text");
            compare(end.plain.substring(0, 200), began);
            text = grown;
            all = text.plain.replace(/\s/g, "").length;
        }
        tryVerify(() => !findChild(block, "text_pieces").cutting_later, 20000, "all cut at last");
        compare(cut(), all);
        verify(findChild(block, "text_end") === null && findChild(block, "text_rest") === null, "no end shown apart once all is cut");
        host.streaming = false;
        compare_with_whole(block, text, 600, "cut over frames");
    }

    // A host like the answer's: the blocks in a list whose view shows part of them.
    Component {
        id: view_component

        Item {
            id: view_host

            property alias blocks: list.blocks
            property alias kept: list.kept
            property real view_y: 0

            width: 600
            height: 800

            BlockList {
                id: list

                width: view_host.width
                view_top: view_host.view_y
                view_bottom: view_host.view_y + 800
            }

            function list_item() {
                return list;
            }
        }
    }

    // The blocks the list has made, each by its place among all the blocks.
    function made_blocks(column) {
        return Array.from(column.children).filter(c => /^block_[0-9]+$/.test(c.objectName));
    }

    function test_blocks_far_from_the_view_are_not_made() {
        const list = [];
        for (let i = 0; i < 400; ++i)
            list.push(paragraph("paragraph " + i, "paragraph " + i));
        const host = createTemporaryObject(view_component, test);
        host.blocks = Rows.blocks_model(harness, list);
        const column = host.list_item();
        tryCompare(column, "waiting_count", 0);
        // The blocks far from the view are measured, never made.
        const made = () => made_blocks(column).length;
        verify(made() > 0 && made() < 200, made() + " made");
        const height = column.height;
        host.view_y = 1;
        compare(column.height, height, "each keeps its height");
        verify(findChild(column, "block_0").shown_height > 0, "the blocks in view are made");

        // Scrolled to the end: those blocks are made, the first ones let go.
        host.view_y = height - 800;
        verify(findChild(column, "block_399").shown_height > 0);
        compare(findChild(column, "block_0"), null);
        verify(made() < 200, made() + " made");
        compare(column.height, height);

        // Blocks added at the end while the view is there are made.
        harness.insert_rows(host.blocks, 400, [[0, "", Rows.styled("new"), "new", null, 0, false]]);
        tryVerify(() => findChild(column, "block_400") !== null && findChild(column, "block_400").shown_height > 0);
        verify(column.height > height, "the new block takes room");
    }

    // Blocks of short lines (a list, lines of code) are guessed as high as they measure, so
    // measuring them moves nothing after them.
    function test_short_lines_are_guessed_as_high_as_they_measure_data() {
        return [{
                "tag": "one line",
                "kind": BlockKind.Text,
                "text": "A short paragraph."
            }, {
                "tag": "list",
                "kind": BlockKind.Text,
                "text": "• one\n• two\n• three"
            }, {
                "tag": "empty line",
                "kind": BlockKind.Text,
                "text": "a\n\nb"
            }, {
                "tag": "heading",
                "kind": BlockKind.Heading,
                "text": "Step 12"
            }, {
                "tag": "code",
                "kind": BlockKind.Code,
                "text": "int a;\nint b;\nint c;\nreturn a;"
            }];
    }
    function test_short_lines_are_guessed_as_high_as_they_measure(data) {
        const host = createTemporaryObject(view_component, test);
        const list = host.list_item();
        const lines = data.text.split("\n").length;
        compare(list.placer.guessed_room(data.kind, data.text.length, lines), list.placer.measured_room(data.kind, data.text, ""));
    }

    // A block far from the view whose links Tab must reach is made when the keyboard asks,
    // and stays made once the view reaches it.
    function test_the_keyboard_makes_a_block_far_from_the_view() {
        const list = [];
        for (let i = 0; i < 300; ++i)
            list.push(i === 250 ? paragraph('see <a href="https://example.com/log">the log</a>', "see the log") : paragraph("paragraph " + i, "paragraph " + i));
        const host = createTemporaryObject(view_component, test);
        host.blocks = Rows.blocks_model(harness, list);
        const column = host.list_item();
        tryCompare(column, "waiting_count", 0);
        compare(column.row_count, 300);
        compare(findChild(column, "block_250"), null);
        verify(!column.keyboard_made(250), "a link not made");
        verify(column.keyboard_made(200), "no link to make");
        column.keyboard_make(250);
        const made = findChild(column, "block_250");
        verify(made !== null, "made at once");
        verify(column.keyboard_made(250));
        compare(made.y, column.placer.top(250));
        tryVerify(() => findChild(made, "link_stop") !== null);
        host.view_y = made.y - 100;
        compare(findChild(column, "block_250"), made, "kept as the view reaches it");
        verify(findChild(column, "block_0") === null, "the first ones let go");
    }

    // The pieces of a long text near the list's view are made, the others keep their heights;
    // Tab still reaches the links of those not made.
    function test_long_text_makes_the_pieces_near_the_view() {
        const text = long_text(6000);
        const host = createTemporaryObject(view_component, test);
        host.blocks = Rows.blocks_model(harness, [{
                    "kind": 0,
                    "text": text.plain,
                    "styled": text.styled
                }]);
        const column = host.list_item();
        const entry = findChild(column, "block_0");
        tryVerify(() => entry.shown_height > 0 && !findChild(entry, "text_pieces").cutting_later);
        const pieces = pieces_of(entry);
        verify(pieces.length > 20, pieces.length + " pieces");
        const top_of = piece => piece.mapToItem(column, 0, 0).y;
        // A piece let go loses its texts once the event loop deletes them.
        const made = piece => piece.made && findChild(piece, "body") !== null;
        // The last piece is made wherever the view is: it is the one a text grows at.
        const check_view = what => {
            for (const piece of pieces.slice(0, -1)) {
                const top = top_of(piece);
                if (top + piece.height >= host.view_y && top <= host.view_y + 800)
                    tryVerify(() => made(piece), 2000, what + ": " + piece.objectName + " in view is made");
                else if (top > host.view_y + 800 + 2000 || top + piece.height < host.view_y - 2000)
                    verify(!made(piece), what + ": " + piece.objectName + " far from the view is not made");
            }
        };
        check_view("at the top");
        const height = entry.height;
        const whole = createTemporaryObject(whole_component, test, {
                "width": 600,
                "text": text.styled
            });
        verify(Math.abs(height - whole.contentHeight) < 0.5, height + " high, whole " + whole.contentHeight);
        host.view_y = height - 800;
        check_view("at the end");
        verify(made(pieces[pieces.length - 1]));
        verify(!made(pieces[0]));
        verify(Math.abs(entry.height - height) < 0.5, "the same height: " + entry.height + " against " + height);

        // A piece not made whose links Tab must reach is made when asked for.
        const chunks = pieces[0].parent;
        const linked = pieces.findIndex(p => !made(p) && p.styled.indexOf("<a ") >= 0);
        verify(linked >= 0);
        verify(!chunks.keyboard_made(linked));
        chunks.keyboard_make(linked);
        verify(made(pieces[linked]));
        verify(chunks.keyboard_made(linked));
        verify(findChild(pieces[linked], "link_stop") !== null);
    }

    // Checks that every block sits where a column would put it, 10 px apart, once the blocks
    // waiting to be measured are measured: each made block below the rooms of all the blocks
    // before it, made or not, and taking the room the list counts for it.
    function check_column(host, step) {
        const column = host.list_item();
        waitForRendering(column);
        tryCompare(column, "waiting_count", 0);
        compare(column.placer.count, host.blocks.count, step + ": every block counted");
        // A list longer than the view is gone down a view at a time: the blocks near it
        // are made there. (Checks that hold are not reported one by one: thousands of them
        // take seconds.)
        for (let view = 0; ; view += 800 + 2 * column.placer.margin) {
            host.view_y = view;
            tryCompare(column, "waiting_count", 0);
            let top = 0;
            const made = made_blocks(column);
            const by_index = {};
            for (const entry of made)
                by_index[entry.index] = entry;
            for (let i = 0; i < column.placer.count; ++i) {
                const room = column.placer.room(i);
                const entry = by_index[i];
                const bottom = top + Math.max(0, room - 10);
                if (!entry && bottom >= view - column.placer.margin && top <= view + 800 + column.placer.margin)
                    fail(step + ": block " + i + " near the view is not made");
                if (entry) {
                    if (entry.y !== top)
                        compare(entry.y, top, step + ": the top of block " + i);
                    const own = entry.height > 0 ? entry.height + 10 : 0;
                    if (own !== room)
                        compare(room, own, step + ": the room of block " + i);
                }
                top += room;
            }
            compare(column.height, Math.max(0, top - 10), step + ": the list's height");
            if (view + 800 >= column.height)
                break;
        }
        host.view_y = 0;
    }

    // The blocks as a column puts them, 10 px apart, whatever changes: a block growing at the
    // end or in the middle, blocks added and removed, thousands at once, a block without a size
    // taking no room.
    function test_blocks_sit_below_the_ones_before() {
        const host = createTemporaryObject(view_component, test);
        const unknown = 99;
        host.blocks = Rows.blocks_model(harness, [paragraph("one", "one"), {
                    "kind": unknown
                }, paragraph("two ".repeat(60), "two ".repeat(60)), paragraph("three", "three")]);
        const column = host.list_item();
        const row = (inner, plain) => [0, "", Rows.styled(inner), plain, null, 0, false];
        const check = step => check_column(host, step);
        check("made");
        compare(findChild(column, "block_1").height, 0);
        harness.set_row(host.blocks, 3, row("three ".repeat(80), "three ".repeat(80)));
        check("the last grew");
        harness.set_row(host.blocks, 0, row("one ".repeat(90), "one ".repeat(90)));
        check("the first grew");
        harness.insert_rows(host.blocks, 2, [row("inserted", "inserted"), row("and more", "and more")]);
        wait(0);
        check("two inserted");
        harness.remove_rows(host.blocks, 1, 2);
        wait(0);
        check("two removed");
        harness.remove_rows(host.blocks, 2, 1);
        wait(0);
        check("the last removed");
        harness.insert_rows(host.blocks, 3, [row("at the end", "at the end")]);
        wait(0);
        check("one added at the end");
        harness.remove_rows(host.blocks, 0, 4);
        wait(0);
        check("all removed");
        compare(column.height, 0);
        const many = [];
        for (let i = 0; i < 2000; ++i) {
            const words = ("block " + i + " ").repeat(1 + i % 13);
            many.push(row(words, words));
        }
        harness.insert_rows(host.blocks, 0, many);
        // Counted at about their height at once, though their entries come in over frames: a
        // list short at first would make the rows around it jump as it grows.
        const at_once = column.height;
        wait(0);
        check("thousands added in one change");
        verify(at_once > column.height / 2, "as high at once as " + at_once + " of " + column.height);
        harness.remove_rows(host.blocks, 0, 2000);
        compare(column.height, 0, "thousands removed in one change");
    }

    // Made under an asynchronous incubation, as a window's content is at start-up, the
    // blocks' items come out of order and some a few frames late: each still sits where a
    // column puts it, and the incubation ends.
    function test_blocks_made_out_of_order_sit_below_the_ones_before() {
        const list = [];
        for (let i = 0; i < 40; ++i) {
            const text = "paragraph " + i + " " + "word ".repeat(i % 12);
            list.push(paragraph(text, text));
        }
        const incubator = view_component.incubateObject(test, {
                "blocks": Rows.blocks_model(harness, list)
            });
        tryVerify(() => incubator.status === Component.Ready, 10000, "the incubation ended");
        const host = incubator.object;
        check_column(host, "made out of order");
        host.destroy();
    }

    // The rooms a list keeps serve a later list of the same blocks at the same width only: a
    // list of other blocks, or at another width, measures its own, and a list whose width
    // changes measures again the blocks it has not made.
    function test_kept_rooms_serve_the_same_blocks_at_the_same_width() {
        const texts = [];
        for (let i = 0; i < 300; ++i)
            texts.push("Paragraph " + i + ": " + "words that wrap at a narrower width ".repeat(1 + i % 6));
        const model_of = list => Rows.blocks_model(harness, list.map(t => paragraph(t, t)));
        const settled = (blocks, width, kept) => {
            const host = createTemporaryObject(view_component, test, {
                    "width": width,
                    "kept": kept === undefined ? null : kept
                });
            host.blocks = blocks;
            tryCompare(host.list_item(), "waiting_count", 0);
            return host;
        };
        const blocks = model_of(texts);
        const first = settled(blocks, 600, {
                "blocks": blocks,
                "width": 0,
                "streaming": false,
                "rooms": []
            });
        const kept = first.kept;
        compare(kept.rooms.length, 300, "every block's room kept");
        const again = settled(blocks, 600, kept);
        compare(again.list_item().height, first.list_item().height, "the same blocks again");
        const others = model_of(texts.map(t => t + " and more words to wrap"));
        const fresh = settled(others, 600);
        compare(settled(others, 600, kept).list_item().height, fresh.list_item().height, "other blocks");
        first.width = 400;
        tryCompare(first.list_item(), "waiting_count", 0);
        compare(first.list_item().height, settled(blocks, 400).list_item().height, "a new width");
        compare(settled(blocks, 400, kept).list_item().height, first.list_item().height, "kept at the new width");
    }
}
