import QtQuick

// Hands `source` on as `value` at most once per frame while `live`, and at once otherwise, so
// a text that streams in is laid out once per frame however often it changes.
QtObject {
    id: gate

    property string source: ""
    property bool live: false
    property string value: ""
    property bool pending: false
    // The first source is handed on as the gate is made: a text made while it streams is
    // laid out with its parts, not after them, and has its height at once.
    property bool made: false

    onSourceChanged: {
        if (live && made)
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
    Component.onCompleted: {
        made = true;
        value = source;
    }

    property FrameAnimation driver: FrameAnimation {
        running: gate.pending
        onTriggered: {
            gate.pending = false;
            gate.value = gate.source;
        }
    }
}
