import QtQuick

// Hands `source` on as `value` at most once per frame while `live`, and at once otherwise, so
// a text that streams in is laid out once per frame however often it changes.
QtObject {
    id: gate

    property string source: ""
    property bool live: false
    property string value: ""
    property bool pending: false

    onSourceChanged: {
        if (live)
            pending = true;
        else
            value = source;
    }
    onLiveChanged: {
        if (!live) {
            pending = false;
            value = source;
        }
    }
    Component.onCompleted: value = source

    property FrameAnimation driver: FrameAnimation {
        running: gate.pending
        onTriggered: {
            gate.pending = false;
            gate.value = gate.source;
        }
    }
}
