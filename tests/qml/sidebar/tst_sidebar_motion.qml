import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "SidebarMotion"
    when: windowShown
    visible: true
    width: 300
    height: 400

    SidebarFixture {
        id: fixture
    }
    Component {
        id: list_component
        ProjectList {
            width: 240
            height: 380
        }
    }

    property var list: null

    function init() {
        fixture.reset();
    }
    function show(rows) {
        harness.set_state("conversations", fixture.model(rows));
        list = createTemporaryObject(list_component, test);
        waitForRendering(list);
        return list;
    }
    function entry(index) {
        const found = list.itemAtIndex(index);
        verify(found, "entry " + index);
        return found;
    }
    function rename_row(index, title) {
        const row = MainWindow.conversations.get(index);
        row.title = title;
        harness.set_row(MainWindow.conversations, index, row);
    }

    // The title dips only when a shown row's own title changes, with motion.
    function test_title_flash_data() {
        return [{
                "tag": "title changed",
                "reduced": false,
                "change": "title",
                "flash": true
            }, {
                "tag": "title changed under reduced motion",
                "reduced": true,
                "change": "title",
                "flash": false
            }, {
                "tag": "another field changed",
                "reduced": false,
                "change": "selected",
                "flash": false
            }, {
                "tag": "row created",
                "reduced": false,
                "change": "insert",
                "flash": false
            }];
    }
    function test_title_flash(data) {
        show([{
                    "id": "a",
                    "title": "First"
                }, {
                    "id": "b",
                    "title": "Second"
                }]);
        MainWindow.theme.reduced_motion = data.reduced;
        let flashed = [false, false, false];
        const watch = index => {
            const row = entry(index);
            row.title_flashChanged.connect(() => {
                    if (row.title_flash)
                        flashed[index] = true;
                });
        };
        watch(0);
        watch(1);
        if (data.change === "title") {
            rename_row(0, "Renamed");
        } else if (data.change === "selected") {
            const row = MainWindow.conversations.get(0);
            row.selected = true;
            harness.set_row(MainWindow.conversations, 0, row);
        } else {
            harness.insert_rows(MainWindow.conversations, 2, [fixture.row({
                            "id": "c",
                            "title": "Third"
                        })]);
            list.forceLayout();
            verify(!entry(2).title_flash);
        }
        compare(flashed[0], data.flash);
        compare(flashed[1], false, "the other row does not flash");
        if (data.flash) {
            compare(findChild(entry(0), "row_title").text, "Renamed");
            tryCompare(entry(0), "title_flash", false);
        }
    }

    // A leaving row shrinks, fades and slides out; with motion it takes its
    // time, under reduced motion it is gone at once.
    function test_leaving_data() {
        return [{
                "tag": "with motion",
                "reduced": false
            }, {
                "tag": "reduced motion",
                "reduced": true
            }];
    }
    function test_leaving(data) {
        show([{
                    "id": "a"
                }, {
                    "id": "b"
                }]);
        MainWindow.theme.reduced_motion = data.reduced;
        const row = entry(0);
        const other = entry(1);
        const row_copy = MainWindow.conversations.get(0);
        row_copy.leaving = true;
        harness.set_row(MainWindow.conversations, 0, row_copy);
        verify(!row.shown);
        if (data.reduced) {
            compare(row.height, 0);
        } else {
            verify(row.height > 0, "still shrinking");
            tryCompare(row, "height", 0, 1000);
        }
        compare(row.slide_offset, 14);
        compare(findChild(row, "row_layer").opacity, 0);
        verify(!findChild(row, "row_layer").visible);
        compare(other.height, 32, "the neighbour keeps its height");
        tryCompare(other, "y", 2);
    }

    // Rows there when the list is shown show at once; a row inserted while it
    // is shown grows in from 0 (with motion) and slides in from the left.
    function test_entrance_data() {
        return [{
                "tag": "with motion",
                "reduced": false
            }, {
                "tag": "reduced motion",
                "reduced": true
            }];
    }
    function test_entrance(data) {
        MainWindow.theme.reduced_motion = data.reduced;
        show([{
                    "id": "a"
                }]);
        compare(entry(0).height, 32, "a row there from the start");
        compare(entry(0).slide_offset, 0);
        harness.insert_rows(MainWindow.conversations, 1, [fixture.row({
                        "id": "b"
                    })]);
        list.forceLayout();
        const added = entry(1);
        if (data.reduced) {
            compare(added.height, 32);
        } else {
            verify(added.height < 32, "grows in");
            verify(added.slide_offset < 0, "slides in");
            tryCompare(added, "height", 32, 1000);
            tryCompare(added, "slide_offset", 0, 1000);
        }
        verify(added.shown);
    }

    // A row created on its own (outside the list) grows in as well.
    Component {
        id: lone_entry
        SidebarEntry {
            row: fixture.row({
                    "id": "lone"
                })
        }
    }
    function test_lone_entry_grows_in() {
        MainWindow.theme.reduced_motion = false;
        const row = createTemporaryObject(lone_entry, test);
        verify(row.height < 32);
        tryCompare(row, "height", 32, 1000);
    }

    // The fresh highlight shows while the row is fresh.
    function test_fresh_highlight() {
        show([{
                    "id": "a",
                    "fresh": true
                }]);
        const highlight = findChild(entry(0), "fresh_highlight");
        compare(highlight.opacity, 1);
        compare(highlight.color, Theme.accent_soft);
        const row = MainWindow.conversations.get(0);
        row.fresh = false;
        harness.set_row(MainWindow.conversations, 0, row);
        compare(highlight.opacity, 0);
        verify(!highlight.visible);
    }

    // The status dot's colour and opacity by (running, column).
    function test_status_dot_data() {
        const rows = [];
        const colour = [() => Theme.text_secondary, () => Theme.brand, () => Theme.success, () => Theme.text_muted];
        for (const column of [0, 1, 2, 3]) {
            rows.push({
                    "tag": "column " + column,
                    "column": column,
                    "running": false,
                    "reduced": true,
                    "colour": colour[column],
                    "opacity": column === 3 ? 0.5 : 0.85
                });
            rows.push({
                    "tag": "column " + column + " running, reduced motion",
                    "column": column,
                    "running": true,
                    "reduced": true,
                    "colour": () => Theme.brand,
                    "opacity": 1
                });
        }
        rows.push({
                "tag": "done running, with motion",
                "column": 3,
                "running": true,
                "reduced": false,
                "colour": () => Theme.brand,
                "opacity": -1
            });
        rows.push({
                "tag": "light palette, in review",
                "column": 2,
                "running": false,
                "reduced": true,
                "light": true,
                "colour": () => Theme.success,
                "opacity": 0.85
            });
        return rows;
    }
    function test_status_dot(data) {
        MainWindow.theme.reduced_motion = data.reduced;
        if (data.light)
            MainWindow.theme.dark = false;
        show([{
                    "id": "a",
                    "column": data.column,
                    "running": data.running
                }]);
        const dot = findChild(entry(0), "status_dot");
        verify(dot);
        compare(dot.color, data.colour());
        if (data.opacity >= 0) {
            fuzzyCompare(dot.opacity, data.opacity, 1e-9);
        } else {
            // It pulses between 0.5 and 1 on the shared clock.
            verify(AnimationClock.running);
            const first = dot.opacity;
            verify(first >= 0.5 && first <= 1);
            tryVerify(() => Math.abs(dot.opacity - first) > 0.01, 2000);
        }
    }

    // Without a running conversation the rows hold no clock.
    function test_no_clock_without_running_rows() {
        MainWindow.theme.reduced_motion = false;
        const before = AnimationClock.holders;
        show([{
                    "id": "a",
                    "column": 1
                }, {
                    "id": "b",
                    "kind": ConversationKind.ProjectHeader
                }]);
        compare(AnimationClock.holders, before);
        const row = MainWindow.conversations.get(0);
        row.running = true;
        harness.set_row(MainWindow.conversations, 0, row);
        compare(AnimationClock.holders, before + 1);
        row.running = false;
        harness.set_row(MainWindow.conversations, 0, row);
        compare(AnimationClock.holders, before);
    }

    // Two rows keep hover and flash apart.
    function test_rows_do_not_share_state() {
        show([{
                    "id": "a",
                    "kind": ConversationKind.Conversation
                }, {
                    "id": "b",
                    "kind": ConversationKind.Conversation
                }]);
        MainWindow.theme.reduced_motion = false;
        mouseMove(entry(0), 40, 16);
        verify(entry(0).hovered);
        verify(!entry(1).hovered);
        compare(findChild(entry(1), "more_button").width, 0);
        rename_row(1, "Changed");
        verify(entry(1).title_flash);
        verify(!entry(0).title_flash);
    }

    // The chevron turns with the header's expanded flag.
    function test_chevron_data() {
        return [{
                "tag": "collapsed project",
                "kind": 0,
                "expanded": false
            }, {
                "tag": "expanded project",
                "kind": 0,
                "expanded": true
            }, {
                "tag": "expanded archived section",
                "kind": 2,
                "expanded": true
            }];
    }
    function test_chevron(data) {
        show([{
                    "id": "a",
                    "kind": data.kind,
                    "expanded": data.expanded
                }]);
        const icon = findChild(entry(0), "chevron_icon");
        compare(icon.rotation, data.expanded ? 90 : 0);
        compare(icon.color, Theme.text_muted);
        verify(!findChild(entry(0), "status_dot"));
    }
}
