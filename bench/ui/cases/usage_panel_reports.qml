import QtQuick
import Orilo

// The plan usage panel, shown, with a usage report arriving every 100 ms: the three rows
// set in place, so each figure counts and each bar moves from where it stands.
QtObject {
    property size window_size: Qt.size(1016, 764)
    property var fixture: ({
            "properties": {
                "usage_available": true,
                "usage_has_tokens": true,
                "usage_message": "You are on the Pro plan.",
                "usage_updated_text": "Updated just now",
                "usage_total_tokens": "2 K",
                "usage_input_tokens": "1.2 K",
                "usage_cached_tokens": "56.8 K",
                "usage_output_tokens": "800"
            },
            "models": {
                "usage_rows": {
                    "roles": ["title", "percent", "used", "left", "resets", "active"],
                    "rows": [["5-HOUR WINDOW", 37, "37 % used", "63 % left", "Renews today at 18:30", true], ["WEEK", 62, "62 % used", "38 % left", "Renews on 19 Dec", true], ["MONTH", 5, "5 % used", "95 % left", "Renews on 1 Jan", true]]
                }
            }
        })
    property Component scene: Component {
        UsagePanel {
            width: 1016
            height: 764
            shown: true
            available: MainWindow.usage_available
            has_tokens: MainWindow.usage_has_tokens
            message: MainWindow.usage_message
            updated_text: MainWindow.usage_updated_text
            rows: MainWindow.usage_rows
            total_tokens: MainWindow.usage_total_tokens
            input_tokens: MainWindow.usage_input_tokens
            cached_tokens: MainWindow.usage_cached_tokens
            output_tokens: MainWindow.usage_output_tokens
        }
    }
    property int updates: 60
    property int update_interval: 100

    function update(i) {
        const titles = ["5-HOUR WINDOW", "WEEK", "MONTH"];
        const resets = ["Renews today at 18:30", "Renews on 19 Dec", "Renews on 1 Jan"];
        for (let r = 0; r < 3; ++r) {
            const percent = (i * 7 + r * 31) % 101;
            harness.set_row(MainWindow.usage_rows, r, [titles[r], percent, percent + " % used", (100 - percent) + " % left", resets[r], true]);
        }
        harness.set_state("usage_updated_text", "Updated " + i + " s ago");
    }
}
