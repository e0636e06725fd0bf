import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "PaneParts"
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
        }
    }

    property var pane: null

    function init() {
        fixture.reset();
        pane = createTemporaryObject(pane_component, test, {
                "items": fixture.model([]),
                "running_commands": fixture.jobs([])
            });
        fixture.record(pane);
        waitForRendering(pane);
    }
    function mode_option(index) {
        const found = [];
        const walk = item => {
            for (let k = 0; k < item.children.length; ++k) {
                const child = item.children[k];
                if (child.option_index !== undefined)
                    found.push(child);
                walk(child);
            }
        };
        walk(pane.composer);
        return found[index];
    }

    function test_mode_pills_data() {
        return [0, 1, 2, 7].map(mode => ({
                        "tag": "mode " + mode,
                        "mode": mode
                    }));
    }
    function test_mode_pills(data) {
        pane.mode = data.mode;
        for (let i = 0; i < 3; ++i) {
            const option = mode_option(i);
            compare(option.selected, i === data.mode, "pill " + i);
            if (i === data.mode)
                compare(option.pill.color, i === 2 ? Theme.accent_soft : Theme.track, "pill " + i + " colour");
            else
                compare(option.pill.color.a, 0, "pill " + i + " is clear");
        }
        const hint = findChild(pane.composer, "mode_hint");
        compare(hint.text, ["asks before every change", "file edits in this folder go through"][data.mode] || "everything goes through, except leaving the sandbox");
        // A click asks for the mode; the pane's own mode waits for the core.
        mouseClick(mode_option(1));
        compare(fixture.calls, ["set_mode(1)"]);
        compare(pane.mode, data.mode);
    }

    function test_mode_pills_in_spanish() {
        harness.select_language("es");
        compare(mode_option(0).label, "Preguntar");
        compare(mode_option(1).label, "Ediciones");
        compare(mode_option(0).width, mode_option(0).label_item.implicitWidth + 22);
    }

    function test_badge_data() {
        return [{
                "tag": "one",
                "labels": ["npm run dev"],
                "text": "1 command running"
            }, {
                "tag": "two",
                "labels": ["npm run dev", "cargo watch"],
                "text": "2 commands running"
            }, {
                "tag": "one, Spanish",
                "labels": ["npm run dev"],
                "language": "es",
                "text": "1 comando en ejecución"
            }, {
                "tag": "two, Spanish",
                "labels": ["a", "b"],
                "language": "es",
                "text": "2 comandos en ejecución"
            }, {
                "tag": "none",
                "labels": [],
                "text": null
            }];
    }
    function test_badge(data) {
        if (data.language)
            harness.select_language(data.language);
        pane.running_commands = fixture.jobs(data.labels);
        const badge = pane.badge;
        compare(badge.visible, data.text !== null);
        if (data.text === null)
            return;
        compare(badge.count_text.text, data.text);
        compare(badge.width, badge.count_text.implicitWidth + 60);
        mouseClick(badge);
        verify(pane.running_panel_open);
        verify(pane.running_panel.visible);
        mouseClick(badge);
        verify(!pane.running_panel_open);
        verify(!pane.running_panel.visible);
    }

    function test_badge_makes_room_above_the_composer() {
        const before = pane.composer_block_height;
        pane.running_commands = fixture.jobs(["make"]);
        compare(pane.composer_block_height, before + 32);
        compare(pane.composer.y, 44);
    }

    function test_running_panel_rows_data() {
        return [{
                "tag": "three rows",
                "labels": ["npm run dev", "", "tail -f log \u2026"],
                "height": 150,
                "shown": ["npm run dev", "job-1", "tail -f log \u2026"]
            }, {
                "tag": "eight rows: five show, the rest scroll",
                "labels": ["1", "2", "3", "4", "5", "6", "7", "8"],
                "height": 36 + 38 * 5
            }];
    }
    function test_running_panel_rows(data) {
        pane.running_commands = fixture.jobs(data.labels);
        pane.running_panel_open = true;
        waitForRendering(pane);
        const panel = pane.running_panel;
        compare(panel.height, data.height);
        compare(panel.y + panel.height, pane.composer_block_top + 4);
        const rows = panel.rows;
        compare(rows.count, data.labels.length);
        if (data.shown) {
            for (let i = 0; i < data.shown.length; ++i)
                compare(rows.itemAtIndex(i).label_text.text, data.shown[i]);
        } else {
            verify(rows.contentHeight > rows.height);
            rows.positionViewAtEnd();
            verify(rows.itemAtIndex(7) !== null);
        }
    }

    function test_stop_kills_the_job() {
        pane.running_commands = fixture.jobs(["npm run dev", "cargo watch"]);
        pane.running_panel_open = true;
        waitForRendering(pane);
        const row = pane.running_panel.rows.itemAtIndex(1);
        mouseClick(row.stop_pill);
        mouseClick(row.stop_pill);
        compare(fixture.calls, ['kill_job("job-1")', 'kill_job("job-1")']);
        compare(pane.running_panel.rows.count, 2, "the row stays until the list changes");
    }

    function test_running_panel_hides_without_commands() {
        pane.running_commands = fixture.jobs(["make"]);
        pane.running_panel_open = true;
        verify(pane.running_panel.visible);
        pane.running_commands = fixture.jobs([]);
        verify(!pane.running_panel.visible);
        verify(pane.running_panel_open, "the choice is kept");
        pane.running_commands = fixture.jobs(["make again"]);
        verify(pane.running_panel.visible);
    }

    function test_intro_shows_the_folder_as_it_is() {
        pane.folder = "~/src/$'x $& $$";
        const description = findChild(pane.message_list, "intro_description");
        verify(description);
        compare(description.text, "Orilo reads, edits and runs commands in ~/src/$'x $& $$. You approve what it changes.");
        pane.running = true;
        verify(!pane.message_list.footerItem.children[1].active, "no intro while a turn runs");
    }

    // Which rows show the working indicator while a turn runs.
    function test_working_indicator_data() {
        return [{
                "tag": "not running",
                "running": false,
                "rows": [{
                        "kind": 0,
                        "text": "hi"
                    }],
                "shown": false
            }, {
                "tag": "running, no rows yet",
                "running": true,
                "rows": [],
                "shown": true
            }, {
                "tag": "running, the user's message last (marked streaming)",
                "running": true,
                "rows": [{
                        "kind": 0,
                        "text": "hi",
                        "streaming": true
                    }],
                "shown": true
            }, {
                "tag": "running, an answer streaming",
                "running": true,
                "rows": [{
                        "kind": 0,
                        "text": "hi"
                    }, {
                        "kind": 1,
                        "text": "Sure",
                        "streaming": true
                    }],
                "shown": false
            }, {
                "tag": "running, a finished tool call last (marked streaming)",
                "running": true,
                "rows": [{
                        "kind": 0,
                        "text": "hi"
                    }, {
                        "kind": 3,
                        "tool": "bash",
                        "status": 2,
                        "streaming": true
                    }],
                "shown": false
            }];
    }
    function test_working_indicator(data) {
        pane.items = fixture.model(data.rows);
        pane.running = data.running;
        compare(pane.shows_working, data.shown);
        const indicator = pane.message_list.footerItem.children[0];
        compare(indicator.active, data.shown);
    }

    // Rows as the core makes them: while a turn runs its last row is marked streaming, so the
    // indicator shows from the user's message until the agent's first row.
    function test_working_indicator_follows_the_last_row() {
        const items = fixture.model([{
                    "kind": 0,
                    "text": "hi",
                    "streaming": true
                }]);
        pane.items = items;
        pane.running = true;
        verify(pane.shows_working);
        harness.set_row(items, 0, fixture.row({
                    "kind": 0,
                    "text": "hi"
                }));
        harness.insert_rows(items, 1, [fixture.row({
                        "kind": 1,
                        "text": "S",
                        "streaming": true
                    })]);
        verify(!pane.shows_working);
        harness.set_row(items, 1, fixture.row({
                    "kind": 1,
                    "text": "Sure"
                }));
        harness.insert_rows(items, 2, [fixture.row({
                        "kind": 3,
                        "tool": "bash",
                        "status": 2,
                        "streaming": true
                    })]);
        verify(!pane.shows_working);
        pane.running = false;
        verify(!pane.shows_working);
    }

    function test_working_dots_under_reduced_motion() {
        pane.running = true;
        const indicator = pane.message_list.footerItem.children[0].item;
        verify(indicator);
        const dots = [];
        const row = indicator.children[0];
        for (let k = 0; k < row.children.length; ++k) {
            if (row.children[k].phase !== undefined)
                dots.push(row.children[k]);
        }
        compare(dots.length, 3);
        for (const dot of dots) {
            compare(dot.phase, 0.6);
            compare(dot.opacity, 0.35 + 0.65 * 0.6);
        }
        compare(AnimationClock.running, false);
    }

    function test_busy_animation_data() {
        return [{
                "tag": "running",
                "reduced": false,
                "hover": false,
                "animating": true
            }, {
                "tag": "running, hovered",
                "reduced": false,
                "hover": true,
                "animating": false
            }, {
                "tag": "running, reduced motion",
                "reduced": true,
                "hover": false,
                "animating": false
            }];
    }
    function test_busy_animation(data) {
        MainWindow.theme.reduced_motion = data.reduced;
        pane.running = true;
        const button = pane.composer.send_button;
        if (data.hover)
            mouseMove(button, 17, 17);
        else
            mouseMove(test, 2, 2);
        compare(pane.composer.busy_animating, data.animating);
        compare(findChild(button, "busy_logo").active, data.animating);
        if (!data.animating)
            compare(pane.composer.busy_phase, 0);
        pane.running = false;
        compare(pane.composer.busy_animating, false);
    }

    function test_logo_mix_data() {
        return [[0, 0], [0.3499, 0], [0.35, 0], [0.425, 0.5], [0.5, 1], [0.7, 1], [0.85, 1], [0.925, 0.5]].map(pair => ({
                        "tag": "p " + pair[0],
                        "p": pair[0],
                        "mix": pair[1]
                    }));
    }
    function test_logo_mix(data) {
        fuzzyCompare(pane.composer.logo_mix(data.p), data.mix, 1e-9);
    }

    // An idle pane after a turn holds no clock: it asks for no frames.
    function test_idle_pane_holds_no_clock() {
        MainWindow.theme.reduced_motion = false;
        pane.activity_open = true;
        pane.running = true;
        pane.running_commands = fixture.jobs(["make"]);
        verify(AnimationClock.holders > 0);
        pane.running = false;
        pane.running_commands = fixture.jobs([]);
        tryCompare(AnimationClock, "holders", 0);
    }
}
