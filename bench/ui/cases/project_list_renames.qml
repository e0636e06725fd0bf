import QtQuick
import Orilo

// The sidebar's list alone; one conversation renamed per frame, as a stream
// of title updates would do.
QtObject {
    property string fixture_file: "fixtures/sidebar_rows.json"
    property size window_size: Qt.size(260, 820)
    property Component scene: Component {
        ProjectList {
            width: 260
            height: 820
        }
    }
    property int updates: 200

    function update(i) {
        const model = MainWindow.conversations;
        const index = 1 + i % (model.count - 1);
        const row = model.get(index);
        if (row.kind !== 1)
            return;
        row.title = "Renamed " + i;
        harness.set_row(model, index, row);
    }
}
