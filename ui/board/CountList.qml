import QtQuick
import Orilo

// The first four ints of a model of `value` rows (a lane's or the board's column counts),
// read again whenever the model changes in place; a missing entry reads 0.
QtObject {
    id: list

    property var model: null
    property int revision: 0
    readonly property var values: read(model, revision, model ? model.count : 0)
    readonly property int total: values[0] + values[1] + values[2] + values[3]

    function read(source, changes, rows) {
        const out = [0, 0, 0, 0];
        for (let i = 0; source && i < Math.min(rows, 4); ++i) {
            const value = Number(source.get(i).value);
            out[i] = isFinite(value) ? value : 0;
        }
        return out;
    }

    property Connections watcher: Connections {
        target: list.model
        ignoreUnknownSignals: true
        function onDataChanged() {
            ++list.revision;
        }
        function onModelReset() {
            ++list.revision;
        }
        function onRowsInserted() {
            ++list.revision;
        }
        function onRowsRemoved() {
            ++list.revision;
        }
    }
}
