import QtQuick
import Orilo

// The message list's own scrollbar: shown while the list overflows and does not follow its
// end, or while it is pressed. A press on the thumb drags it; a press beside it pages once.
Item {
    id: bar

    property PaneFrame conversation_pane: null
    property MessageList list: null
    // Where the press landed on the thumb (from its top), -1 when it landed beside it.
    property real thumb_grab: 0

    readonly property real list_height: list ? list.height : 0
    readonly property real content_height: list ? Math.max(list.contentHeight, list.height) : 0
    readonly property real overflow: content_height - list_height
    readonly property bool shown: overflow > 0 && (!conversation_pane.follow_end || touch.pressed)
    readonly property real thumb_length: overflow <= 0 ? 0 : Math.max(list_height * list_height / content_height, 36)
    readonly property real travel: list_height - 8 - thumb_length
    readonly property real thumb_position: overflow <= 0 ? 0 : travel * Math.min(1, Math.max(0, (list.contentY - list.originY) / overflow))
    readonly property bool dragging: touch.pressed && thumb_grab >= 0
    readonly property alias thumb: thumb

    function press_at(y) {
        if (y >= thumb_position && y <= thumb_position + thumb_length) {
            thumb_grab = y - thumb_position;
            return;
        }
        thumb_grab = -1;
        conversation_pane.scroll_list(thumb_position > y ? "PageUp" : "PageDown");
    }
    function drag_to(y) {
        if (thumb_grab < 0 || travel <= 0)
            return;
        const offset = Math.min(overflow, Math.max(0, overflow * (y - thumb_grab) / travel));
        list.contentY = list.originY + offset;
        conversation_pane.follow_end = list.end_position() - list.contentY <= 40;
    }

    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity  {
        NumberAnimation {
            duration: Theme.duration
        }
    }

    Rectangle {
        id: thumb
        objectName: "thumb"
        readonly property real thumb_width: touch.containsMouse || touch.pressed ? 8 : 6
        x: (10 - width) / 2
        y: bar.thumb_position
        width: thumb_width
        height: bar.thumb_length
        radius: width / 2
        color: touch.pressed ? Theme.text_secondary : Theme.border_strong
        Behavior on width  {
            NumberAnimation {
                duration: Theme.duration_fast
            }
        }
        Behavior on color  {
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        preventStealing: true
        onPressed: mouse => bar.press_at(mouse.y)
        onPositionChanged: mouse => {
            if (pressed)
                bar.drag_to(mouse.y);
        }
        // A cancelled drag moves nothing further.
        onCanceled: bar.thumb_grab = -1
    }
}
