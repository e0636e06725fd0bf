// Sidebar rows for the sidebar's cases, as the core lists them: each project's header, then
// its conversations while it is expanded.
.pragma library

const roles = ["column", "count", "expanded", "fresh", "id", "kind", "leaving", "locked", "member_count", "running", "selected", "title"];

function header(p, per_project, expanded) {
    return [0, per_project, expanded, false, "p" + p, 0, false, false, per_project, false, false, "Project " + p];
}

function conversation(p, i) {
    return [i % 4, 0, false, false, "c" + p + "-" + i, 1, false, false, 0, false, false, "Conversation " + i + " of project " + p];
}

function rows(projects, per_project, expanded) {
    const out = [];
    for (let p = 0; p < projects; ++p) {
        out.push(header(p, per_project, expanded));
        if (!expanded)
            continue;
        for (let i = 0; i < per_project; ++i)
            out.push(conversation(p, i));
    }
    return out;
}

// The ui-shot fixture form of the sidebar's model.
function fixture(projects, per_project, expanded) {
    return {
        "properties": {
            "account_state": 4,
            "has_projects": projects > 0
        },
        "models": {
            "conversations": {
                "roles": roles,
                "rows": rows(projects, per_project, expanded)
            }
        }
    };
}
