import QtQuick
import Orilo

// What the window says by itself: a node of the notification role that a screen reader
// speaks each time it is shown. Qt 6.4 has no live regions; showing the node again is what
// makes the same words heard twice. What is said in one pass of the event loop is said as
// one announcement, so the later text does not cut the earlier one off.
Item {
    id: announcer

    property var waiting: []

    function say(text) {
        if (text === "")
            return;
        waiting.push(text);
        if (waiting.length === 1)
            Qt.callLater(announcer.speak);
    }
    function speak() {
        const text = waiting.join("\n");
        waiting = [];
        visible = false;
        announcer.Accessible.name = text;
        visible = true;
    }

    width: 1
    height: 1
    visible: false
    Accessible.role: Accessible.Notification
    Accessible.name: ""

    Connections {
        target: WindowState
        function onAnnounce(text) {
            announcer.say(text);
        }
    }
}
