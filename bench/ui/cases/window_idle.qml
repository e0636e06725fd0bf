import QtQuick
import Orilo

// The whole main window, signed in, with a few projects in the sidebar and
// one conversation open: what it costs to show, and that it draws nothing
// once idle.
QtObject {
    property var goals: ({
            "idle_fps": 0
        })
    property string fixture_file: "fixtures/sidebar_rows.json"
    property var fixture: ({
            "properties": {
                "selected_id": "c0-1",
                "selected_title": "Conversation 2 of project 0",
                "selected_workdir": "/srv/work/repo",
                "selected_has_workdir": true
            }
        })
}
