import QtQuick
import Orilo

// Shared set-up of the board tests: cards, lanes, counts and filter entries made from short
// descriptions and given to MainWindow; a signed-in account, the dark palette and no
// animation; every raised callback recorded as `name(arguments)`.
Item {
    id: fixture

    property var calls: []
    readonly property var card_roles: ["column", "description", "editing", "folder", "fresh", "height", "id", "just_moved", "leaving", "project", "project_id", "running", "title", "y"]
    readonly property var lane_roles: ["adding", "counts", "height", "id", "name", "y"]

    function reset() {
        harness.reset();
        harness.set_state("account_state", AccountState.SignedIn);
        MainWindow.theme.dark = true;
        MainWindow.theme.reduced_motion = true;
        harness.select_language("en");
        calls = [];
    }
    function card(c) {
        return [c.column || 0, c.description || "", c.editing || false, c.folder || "", c.fresh || false, c.height || 82, c.id, c.just_moved || false, c.leaving || false, c.project === undefined ? "General" : c.project, c.project_id === undefined ? "general" : c.project_id, c.running || false, c.title === undefined ? "Card " + c.id : c.title, c.y === undefined ? 46 : c.y];
    }
    function lane(l) {
        return [l.adding || false, {
                "roles": ["value"],
                "rows": (l.counts || [0, 0, 0, 0]).map(v => [v])
            }, l.height || 176, l.id || "general", l.name === undefined ? "General" : l.name, l.y || 0];
    }
    function cards(list) {
        return harness.make_model(card_roles, list.map(c => card(c)));
    }
    function lanes(list) {
        return harness.make_model(lane_roles, list.map(l => lane(l)));
    }
    function ints(values) {
        return harness.make_model(["value"], values.map(v => [v]));
    }
    function filter(entries) {
        return harness.make_model(["id", "name"], entries);
    }
    // Gives MainWindow a board: {cards, lanes, counts, filter, all_projects, filter_id,
    // filter_name, content_height}; what is left out gets a one-lane, all-projects default.
    function show(b) {
        harness.set_state("board_all_projects", b.all_projects === undefined ? true : b.all_projects);
        harness.set_state("board_filter_id", b.filter_id || "");
        harness.set_state("board_filter_name", b.filter_name || "All projects");
        harness.set_state("board_content_height", b.content_height === undefined ? 176 : b.content_height);
        harness.set_state("lanes", lanes(b.lanes || [{}]));
        harness.set_state("column_heights", ints(b.counts || [0, 0, 0, 0]));
        harness.set_state("project_filter", filter(b.filter || [["", "All projects"], ["general", "General"]]));
        harness.set_state("cards", cards(b.cards || []));
    }
    function clear() {
        calls = [];
    }

    Connections {
        target: harness
        function onRaised(name, args) {
            fixture.calls.push(name + "(" + args.map(a => JSON.stringify(a)).join(", ") + ")");
        }
    }
}
