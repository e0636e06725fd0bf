import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "UsagePanel"
    width: 1016
    height: 764
    when: windowShown
    visible: true

    property int refreshes: 0
    property int page_opens: 0

    Component {
        id: panel_component

        UsagePanel {
            width: 1016
            height: 764
            onRefresh_usage: test.refreshes += 1
            onOpen_usage_page: test.page_opens += 1
        }
    }

    function usage_rows(percents) {
        const titles = ["5-HOUR WINDOW", "WEEK", "MONTH"];
        return harness.make_model(["title", "percent", "used", "left", "resets", "active"], percents.map((p, i) => [titles[i], p, p + " % used", (100 - p) + " % left", "Renews today at 18:00", true]));
    }
    function set_percent(rows, index, percent) {
        harness.set_row(rows, index, {
                "title": "5-HOUR WINDOW",
                "percent": percent,
                "used": percent + " % used",
                "left": (100 - percent) + " % left",
                "resets": "Renews today at 18:00",
                "active": true
            });
    }
    function make_panel(properties) {
        const panel = createTemporaryObject(panel_component, test, Object.assign({
                    "shown": true,
                    "message": "You are on the Pro plan.",
                    "updated_text": "Updated just now"
                }, properties));
        verify(panel);
        return panel;
    }
    function part(panel, name) {
        const found = findChild(panel, name);
        verify(found, name);
        return found;
    }
    function cards(panel) {
        const meters = part(panel, "usage_meters").item;
        return meters ? Array.from(meters.children).filter(child => child.row !== undefined) : [];
    }

    function init() {
        harness.reset();
        harness.select_language("en");
        MainWindow.theme.dark = true;
        MainWindow.theme.reduced_motion = true;
        refreshes = 0;
        page_opens = 0;
    }

    // Which blocks are below the header for each state of the report.
    function test_blocks_data() {
        return [{
                "tag": "before the first report",
                "available": false,
                "refreshing": false,
                "unavailable": true
            }, {
                "tag": "refreshing, no report yet",
                "available": false,
                "refreshing": true
            }, {
                "tag": "a report without tokens",
                "available": true,
                "refreshing": false,
                "meters": true
            }, {
                "tag": "a report with tokens, refreshing",
                "available": true,
                "has_tokens": true,
                "refreshing": true,
                "meters": true,
                "tokens": true
            }, {
                "tag": "tokens without a report",
                "available": false,
                "has_tokens": true,
                "refreshing": false,
                "unavailable": true
            }];
    }
    function test_blocks(data) {
        const panel = make_panel({
                "available": data.available,
                "has_tokens": !!data.has_tokens,
                "refreshing": data.refreshing,
                "rows": usage_rows([37, 62, 5]),
                "total_tokens": "2 K",
                "input_tokens": "1.2 K",
                "cached_tokens": "56.8 K",
                "output_tokens": "800"
            });
        compare(part(panel, "usage_unavailable").active, !!data.unavailable);
        compare(part(panel, "usage_meters").active, !!data.meters);
        compare(part(panel, "token_counts").active, !!data.tokens);
        compare(part(panel, "usage_note").active, false);
        if (data.tokens) {
            const block = part(panel, "token_counts").item;
            const row = findChild(block, "total_row");
            verify(row.height >= findChild(block, "total").implicitHeight, "the row holds the total");
            verify(row.y > 0, "the total is below the caption");
            compare(findChild(block, "unit").y + findChild(block, "unit").height, findChild(block, "total").height);
        }
        compare(part(panel, "status_line").text, data.refreshing ? "Updating..." : "Updated just now");
        verify(Qt.colorEqual(panel.status_dot.color, data.refreshing ? Theme.brand : Theme.success));
        // Absent blocks take no room: the link row follows the last present block 18 below.
        const present = ["usage_header", "usage_note", "usage_meters", "token_counts", "usage_unavailable"].map(name => part(panel, name)).filter(item => item.visible);
        const last = present[present.length - 1];
        compare(part(panel, "link_row").y, last.y + last.height + 18);
    }

    function test_meters_share_the_width() {
        const panel = make_panel({
                "available": true,
                "rows": usage_rows([37, 62, 5])
            });
        const shown = cards(panel);
        compare(shown.length, 3);
        const width = (1016 - 64 - 28) / 3;
        for (let i = 0; i < 3; ++i) {
            fuzzyCompare(shown[i].width, width, 1e-6);
            fuzzyCompare(shown[i].x, i * (width + 14), 1e-6);
            compare(shown[i].height, shown[0].height);
        }
        compare(findChild(shown[0], "figure").text, "37");
        compare(findChild(shown[0], "used").text, "37 % used");
        compare(findChild(shown[0], "left").text, "63 % left");
        // The large figure and its sign share a bottom line, between the caption and the bar.
        for (const card of shown) {
            const figure = findChild(card, "figure");
            const sign = findChild(card, "percent_sign");
            const row = findChild(card, "figure_row");
            verify(row.height >= figure.implicitHeight, "the row holds the figure");
            compare(sign.y + sign.height, figure.y + figure.height);
            tryVerify(() => row.y > 0, 1000, "below the caption");
            verify(findChild(card, "meter").y >= row.y + row.height + 12, "above the bar");
        }
        const left = findChild(shown[0], "left");
        compare(left.x + left.width, shown[0].width - 40, "the left text ends at the right edge");
    }

    function test_paused_message_in_the_danger_colour_data() {
        return [{
                "tag": "paused",
                "paused": true,
                "colour": "danger"
            }, {
                "tag": "running",
                "paused": false,
                "colour": "text_secondary"
            }];
    }
    function test_paused_message_in_the_danger_colour(data) {
        const panel = make_panel({
                "paused": data.paused,
                "message": "Your plan is paused until Monday."
            });
        const message = part(panel, "status_message");
        compare(message.text, "Your plan is paused until Monday.");
        verify(Qt.colorEqual(message.color, Theme[data.colour]));
    }

    function test_note_for_every_message_but_the_empty_one_data() {
        return [{
                "tag": "empty",
                "message": "",
                "note": false
            }, {
                "tag": "blanks",
                "message": "   ",
                "note": true
            }, {
                "tag": "blank lines and tabs",
                "message": " \n\t\n ",
                "note": true
            }, {
                "tag": "text with blanks around",
                "message": "  Peak hours: 14:00-20:00  ",
                "note": true
            }];
    }
    function test_note_for_every_message_but_the_empty_one(data) {
        const panel = make_panel({
                "available": true,
                "rows": usage_rows([37, 62, 5]),
                "peak_message": data.message
            });
        const note = part(panel, "usage_note");
        compare(note.active, data.note);
        if (data.note)
            compare(findChild(note.item, "note_text").text, data.message, "shown exactly as sent");
        panel.peak_message = "";
        verify(!note.active);
    }

    function test_figure_counts_from_its_value_to_the_new_one() {
        MainWindow.theme.reduced_motion = false;
        const rows = usage_rows([37, 62, 5]);
        const panel = make_panel({
                "available": true,
                "rows": rows
            });
        const card = cards(panel)[0];
        tryCompare(card, "figure_text", "37");
        const seen = [];
        const record = () => seen.push(card.figure_text);
        card.figure_textChanged.connect(record);
        set_percent(rows, 0, 40);
        compare(findChild(card, "used").text, "40 % used", "the texts change at once");
        tryCompare(card, "figure_text", "40", 5000);
        card.figure_textChanged.disconnect(record);
        compare(seen, ["38", "39", "40"]);
    }

    function test_entrance_replays_when_shown_again() {
        MainWindow.theme.reduced_motion = false;
        const panel = make_panel({
                "available": true,
                "has_tokens": true,
                "rows": usage_rows([37, 62, 5])
            });
        const card = cards(panel)[0];
        const tokens = part(panel, "token_counts").item;
        tryCompare(card, "figure_text", "37", 5000);
        panel.shown = false;
        tryCompare(card, "opacity", 0, 5000);
        tryCompare(card, "figure_text", "0", 5000);
        tryCompare(tokens, "opacity", 0, 5000);
        verify(!card.visible, "a faded card takes no input");
        compare(card.slide, 14);
        const seen = [];
        const record = () => seen.push(Number(card.figure_text));
        card.figure_textChanged.connect(record);
        panel.shown = true;
        tryCompare(card, "opacity", 1, 5000);
        tryCompare(card, "figure_text", "37", 5000);
        tryCompare(tokens, "opacity", 1, 5000);
        card.figure_textChanged.disconnect(record);
        verify(seen.length > 1 && seen[0] < 37, "counts up from 0: " + seen);
        for (let i = 1; i < seen.length; ++i)
            verify(seen[i] > seen[i - 1], "only upwards: " + seen);
        compare(card.slide, 0);
    }

    function test_reduced_motion_jumps() {
        const panel = make_panel({
                "available": true,
                "rows": usage_rows([37, 62, 5])
            });
        const card = cards(panel)[1];
        panel.shown = false;
        tryCompare(card, "figure_text", "0");
        panel.shown = true;
        tryCompare(card, "figure_text", "62");
        compare(card.opacity, 1);
    }

    function test_pulse_holds_the_clock_data() {
        return [{
                "tag": "shown",
                "shown": true,
                "reduced": false,
                "held": true
            }, {
                "tag": "reduced motion",
                "shown": true,
                "reduced": true,
                "held": false
            }, {
                "tag": "hidden",
                "shown": false,
                "reduced": false,
                "held": false
            }];
    }
    function test_pulse_holds_the_clock(data) {
        MainWindow.theme.reduced_motion = data.reduced;
        const before = AnimationClock.holders;
        const panel = make_panel({
                "shown": data.shown
            });
        compare(AnimationClock.holders, before + (data.held ? 1 : 0));
        if (!data.held)
            compare(panel.status_dot.opacity, 1);
        panel.shown = !data.shown;
        panel.shown = data.shown;
        compare(AnimationClock.holders, before + (data.held ? 1 : 0));
        panel.destroy();
        tryCompare(AnimationClock, "holders", before);
    }

    function test_buttons_raise_their_callback_once_data() {
        return [{
                "tag": "link, clicked",
                "button": "link",
                "count": "page_opens"
            }, {
                "tag": "link, accessible press",
                "button": "link",
                "count": "page_opens",
                "accessible": true
            }, {
                "tag": "refresh, clicked",
                "button": "refresh_button",
                "count": "refreshes"
            }, {
                "tag": "refresh while refreshing",
                "button": "refresh_button",
                "count": "refreshes",
                "refreshing": true
            }, {
                "tag": "refresh, accessible press",
                "button": "refresh_button",
                "count": "refreshes",
                "accessible": true
            }];
    }
    function test_buttons_raise_their_callback_once(data) {
        const panel = make_panel({
                "refreshing": !!data.refreshing
            });
        const button = panel[data.button];
        if (data.accessible)
            button.Accessible.pressAction();
        else
            mouseClick(button);
        compare(test[data.count], 1);
        compare(test.refreshes + test.page_opens, 1);
    }

    function test_header_shares_its_width_data() {
        return [{
                "tag": "short message",
                "message": "Pro"
            }, {
                "tag": "long message wraps",
                "message": "You have used most of your plan this week; it renews on Monday morning, and until then your requests may be slower than usual, because the service gives priority to plans that still have room. Nothing you started is lost, and you can check the details on the web."
            }];
    }
    function test_header_shares_its_width(data) {
        const panel = make_panel({
                "message": data.message
            });
        const group = part(panel, "status_group");
        const message = part(panel, "status_message");
        compare(group.x + group.width, 1016 - 64, "the status group ends at the right edge");
        verify(message.width + 12 + group.width <= 1016 - 64 + 1e-6);
        verify(message.lineCount >= 1);
        if (data.message.length > 100)
            verify(message.lineCount > 1, "wraps at the title column's width");
    }

    function test_narrow_panel_scrolls_sideways() {
        const panel = make_panel({
                "available": true,
                "rows": usage_rows([37, 62, 5])
            });
        panel.width = 200;
        verify(panel.flickable.contentWidth > 200);
        const group = part(panel, "status_group");
        compare(group.x + group.width, panel.inner_width);
    }

    // Texts from the client are shown as they are.
    function test_client_texts_stay_plain() {
        const markup = '<img src="file:///etc/passwd"><b>x</b>';
        const panel = make_panel({
                "available": true,
                "has_tokens": true,
                "message": markup,
                "peak_message": markup,
                "updated_text": markup,
                "total_tokens": markup,
                "rows": harness.make_model(["title", "percent", "used", "left", "resets", "active"], [[markup, 5, markup, markup, markup, true]])
            });
        const texts = [];
        const walk = item => {
            for (const child of Array.from(item.children)) {
                if (child.textFormat !== undefined && child.text !== undefined)
                    texts.push(child);
                walk(child);
            }
        };
        walk(panel);
        verify(texts.filter(t => t.text === markup).length >= 8);
        for (const text of texts)
            compare(text.textFormat, Text.PlainText, "plain: " + text.text);
    }
}
