import QtQuick
import QtTest
import Orilo

// Each row mirror of the screens declares the roles of its core row type, by name and type;
// and the fixtures' rows are the core's rows, defaults included.
TestCase {
    id: test

    name: "RowMirrors"

    Component {
        id: card_row

        CardRow {
        }
    }
    Component {
        id: conversation_row

        ConversationRow {
        }
    }
    Component {
        id: item_row

        ItemRow {
        }
    }
    Component {
        id: lane_row

        LaneRow {
        }
    }
    Component {
        id: language_row

        LanguageRow {
        }
    }
    Component {
        id: recent_folder_row

        RecentFolderRow {
        }
    }
    Component {
        id: usage_row

        UsageRow {
        }
    }

    // Sorted "name: type" lines, so that a failure names the role that differs.
    function described(types) {
        return Object.keys(types).sort().map(name => name + ": " + types[name]).join("\n");
    }

    function test_mirror_declares_its_rows_roles_data() {
        return [{
                "tag": "card",
                "mirror": card_row
            }, {
                "tag": "conversation",
                "mirror": conversation_row
            }, {
                "tag": "item",
                "mirror": item_row
            }, {
                "tag": "lane",
                "mirror": lane_row
            }, {
                "tag": "language",
                "mirror": language_row
            }, {
                "tag": "recent_folder",
                "mirror": recent_folder_row
            }, {
                "tag": "usage",
                "mirror": usage_row
            }];
    }
    function test_mirror_declares_its_rows_roles(data) {
        const mirror = createTemporaryObject(data.mirror, test);
        compare(described(harness.readonly_properties(mirror)), described(harness.row_types(data.tag)));
    }

    function test_fixture_rows_start_from_the_cores_defaults() {
        const model = harness.make_rows("item", [{
                    "kind": ItemKind.Approval,
                    "request_id": "r1",
                    "lines": [{
                            "kind": 1,
                            "text": "+ added"
                        }]
                }]);
        const row = model.get(0);
        compare(row.request_id, "r1");
        compare(row.text, "");
        compare(row.streaming, false);
        compare(row.blocks.count, 0, "a child role left out is an empty model");
        compare(row.lines.get(0).text, "+ added");
    }

    function test_a_field_that_is_no_role_is_refused() {
        let refused = "";
        try {
            harness.row("item", {
                    "requestId": "r1"
                });
        } catch (e) {
            refused = e.message;
        }
        compare(refused, "row type item has no role requestId");
    }
}
