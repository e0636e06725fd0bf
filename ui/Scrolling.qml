pragma Singleton
import QtQml

// Scrolling a list to its end. A Flickable's contentY grows downwards from its originY; a
// ListView's originY and contentHeight are estimates that change as delegates are laid out.
QtObject {
    // contentY that shows the last pixel row of the list at the bottom of its view; a list
    // shorter than its view stays at its top.
    function end_y(list) {
        const over = Math.max(0, list.contentHeight - list.height);
        return list.originY + (isNaN(over) ? 0 : over);
    }

    // Positions the list at its end, lays it out (a ListView then knows the delegates there)
    // and repeats until the end holds; after the next layout it checks once more, unless the
    // user has moved the list meanwhile.
    function scroll_to_end(list) {
        const placed = settle(list);
        Qt.callLater(() => {
                if (list && list.contentY === placed)
                    settle(list);
            });
    }

    function settle(list) {
        for (let round = 0; round < 8; ++round) {
            const y = end_y(list);
            if (list.contentY === y)
                break;
            list.contentY = y;
            if (typeof list.forceLayout === "function")
                list.forceLayout();
        }
        return list.contentY;
    }

    // The offset from originY at the message list's end, computed in single precision.
    function message_end_y(visible_height: real, content_height: real): real {
        const offset = Math.min(Math.fround(Math.fround(visible_height) - Math.fround(content_height)), 0);
        return isNaN(offset) ? 0 : -offset;
    }

    // The activity list ends where its content ends, like the message list.
    function activity_end_y(visible_height: real, content_height: real): real {
        return message_end_y(visible_height, content_height);
    }

    function scroll_message_list_to_end(list) {
        list.contentY = list.originY + message_end_y(list.height, list.contentHeight);
    }

    function scroll_activity_list_to_end(list) {
        scroll_to_end(list);
    }
}
