pragma Singleton
import QtQml

// Scrolling a list to its end. The offsets of the design are negative (visible height minus
// content height); a Flickable's contentY grows downwards from its originY.
QtObject {
    // contentY that shows the last pixel row of the message list at the bottom of the view;
    // a list shorter than its view stays at the top. Computed in single precision.
    function message_end_y(visible_height, content_height) {
        const offset = Math.min(Math.fround(Math.fround(visible_height) - Math.fround(content_height)), 0);
        return isNaN(offset) ? 0 : -offset;
    }

    // The activity list keeps 62 + 40 px of its view clear below its end.
    function activity_end_y(visible_height, content_height) {
        const offset = Math.fround(Math.min(visible_height - 62 - 40 - content_height, 0));
        return isNaN(offset) ? 0 : -offset;
    }

    function scroll_message_list_to_end(list) {
        list.contentY = list.originY + message_end_y(list.height, list.contentHeight);
    }

    function scroll_activity_list_to_end(list) {
        list.contentY = list.originY + activity_end_y(list.height, list.contentHeight);
    }
}
