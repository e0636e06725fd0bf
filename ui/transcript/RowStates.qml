import QtQuick
import Orilo

// What a message row reaches of the list it is in: the rows' remembered state, whether a
// row's entrance plays, and where its copies, links and answers go. The conversation pane is
// one; EntryState names this type, as a row is made inside the pane.
Item {
    // State of rows kept outside their delegates, which come and go as the list scrolls.
    property var row_states: ({})
    // Rows at these indices were there when the conversation was opened: no entrance. -1 while
    // the rows of a newly shown conversation are still arriving.
    property int opened_count: 0

    function row_key(index, row) {
        if (row && row.kind === ItemKind.Tool && row.call_id !== "")
            return "tool:" + row.call_id;
        return "#" + index;
    }
    function row_state(key, name, fallback) {
        const state = row_states[key];
        return state !== undefined && state[name] !== undefined ? state[name] : fallback;
    }
    function set_row_state(key, name, value) {
        let state = row_states[key];
        if (state === undefined) {
            state = {};
            row_states[key] = state;
        }
        state[name] = value;
    }
    function take_entrance(key, index) {
        if (opened_count < 0 || index < opened_count || row_state(key, "appear", false))
            return false;
        set_row_state(key, "appear", true);
        return true;
    }

    signal copy_text(string text)
    signal open_link(string url)
    signal answer_permission(string request_id, int choice)
}
