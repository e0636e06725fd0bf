import QtQuick

// What the parts of a message row reach of their row: the state it remembers, kept in the
// pane's per-row map because list delegates come and go (in a local one when the row stands
// alone), and whether its entrance plays. MessageEntry is one; the parts name this type, not
// MessageEntry: Qt 6.4 refuses a property type that names the file making the part.
Item {
    property RowStates conversation_pane: null
    // The row's position in the list, and the key of its state in the pane's map.
    property int index: -1
    property string key: "#" + index
    // The row was there when its conversation was opened (or it stands alone), not one that
    // came in while the conversation was shown.
    readonly property bool opened_with: conversation_pane ? conversation_pane.opened_count < 0 || index < conversation_pane.opened_count : true

    property var local_state: ({})
    property int entrance_choice: 0 // 0 not asked yet, 1 play, 2 played before

    function state(name, fallback) {
        if (conversation_pane)
            return conversation_pane.row_state(key, name, fallback);
        return name in local_state ? local_state[name] : fallback;
    }

    function set_state(name, value) {
        if (conversation_pane)
            conversation_pane.set_row_state(key, name, value);
        else
            local_state[name] = value;
    }

    // Whether the entrance plays: asked once, at the first creation of a kind component.
    function plays_entrance() {
        if (entrance_choice === 0) {
            const play = conversation_pane ? conversation_pane.take_entrance(key, index) : true;
            entrance_choice = play ? 1 : 2;
        }
        return entrance_choice === 1;
    }
}
