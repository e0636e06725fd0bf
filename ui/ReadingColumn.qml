pragma Singleton
import QtQuick

// The column a conversation is read in: at most 820 px wide, centred in the list, with room
// left on each side; messages keep more room than the composer.
QtObject {
    readonly property real width: 820
    readonly property real message_margin: 28
    readonly property real composer_margin: 20

    // The room left of the column in a list this wide.
    function side(list_width: real, margin: real): real {
        return Math.max((list_width - width) / 2, margin);
    }
}
