// Board fixtures for the board's cases: `lanes` projects with `per_lane` cards each, laid out
// as the core lays them out (82 px cards 12 px apart, a 36 px lane header, 10 px above and
// 22 px below the tallest column).
.pragma library

function board_fixture(lanes, per_lane) {
    const cards = [];
    const lane_rows = [];
    const totals = [0, 0, 0, 0];
    let y = 0;
    for (let l = 0; l < lanes; ++l) {
        const counts = [0, 0, 0, 0];
        for (let i = 0; i < per_lane; ++i) {
            const column = i % 4;
            const top = y + 36 + 10 + counts[column] * 94;
            const id = "c" + l + "-" + i;
            cards.push([column, i % 3 === 0 ? "A short description" : "", false, "~/work/project-" + l, false, i % 3 === 0 ? 97 : 82, id, false, false, "Project " + l, "p" + l, false, "Card " + i + " of project " + l, top]);
            ++counts[column];
        }
        const tallest = Math.max(94, Math.max(...counts) * 94 - 12);
        const height = 36 + 10 + tallest + 22;
        lane_rows.push([false, {
                "roles": ["value"],
                "rows": counts.map(v => [v])
            }, height, "p" + l, "Project " + l, y]);
        for (let c = 0; c < 4; ++c)
            totals[c] += counts[c];
        y += height;
    }
    const filter = [["", "All projects"]];
    for (let l = 0; l < lanes; ++l)
        filter.push(["p" + l, "Project " + l]);
    return {
        "properties": {
            "account_state": 4,
            "board_all_projects": true,
            "board_filter_id": "",
            "board_filter_name": "All projects",
            "board_content_height": y
        },
        "models": {
            "cards": {
                "roles": ["column", "description", "editing", "folder", "fresh", "height", "id", "just_moved", "leaving", "project", "project_id", "running", "title", "y"],
                "rows": cards
            },
            "lanes": {
                "roles": ["adding", "counts", "height", "id", "name", "y"],
                "rows": lane_rows
            },
            "column_heights": {
                "roles": ["value"],
                "rows": totals.map(v => [v])
            },
            "project_filter": {
                "roles": ["id", "name"],
                "rows": filter
            }
        }
    };
}
