import QtQuick
import Orilo

// The transcript of the selected conversation, one entry per row, then the working
// indicator or the intro. Virtualised: entries exist only near the view, so what an entry
// must remember lives in the pane. While the pane follows the end, growth keeps the end in
// view; the user's own movement decides whether it keeps following (40 px rule).
ListView {
    id: list

    // One named container: a reader says where the focus has come when it comes in.
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Conversation")

    property PaneFrame conversation_pane: null
    readonly property PaneFrame pane: conversation_pane
    readonly property real end_y: originY + Math.max(0, contentHeight - height)
    // Read in handlers, where the binding above may not have caught up yet: from the last
    // row when it is made, as the content's height is still the old one while the list lays
    // out a row it has just made before the others.
    function end_position() {
        const last = count > 0 ? itemAtIndex(count - 1) : null;
        if (last && footerItem)
            return Math.max(originY, last.y + last.height + footerItem.height - height);
        return originY + Math.max(0, contentHeight - height);
    }
    // The user is moving the list: it never moves by itself meanwhile.
    readonly property bool user_moving: moving || dragging || (pane && pane.scrollbar_dragging)

    // Set while the list moves itself.
    property bool self_moving: false

    function at_end_within(distance) {
        return end_position() - contentY <= distance;
    }
    function follow_from_position() {
        pane.follow_end = at_end_within(40);
    }
    function move_to(y) {
        self_moving = true;
        contentY = y;
        self_moving = false;
    }
    // The end, checked again once the entries near it are laid out (their heights were
    // estimates until then).
    function scroll_to_end() {
        self_moving = true;
        forceLayout();
        positionViewAtEnd();
        contentY = end_position();
        contentY = end_position();
        self_moving = false;
    }
    // The keyboard moved the focus to a control here: the focus chain scrolls by this, and
    // the list follows the end again only if that is where it went.
    function keyboard_scroll(y) {
        move_to(y);
        follow_from_position();
    }
    // The focus chain makes a row the keyboard moves to by this: a row far from the view
    // is not made until the list is moved to it.
    function keyboard_make(index) {
        self_moving = true;
        positionViewAtIndex(index, ListView.Contain);
        self_moving = false;
        follow_from_position();
    }
    function scroll_by_key(key) {
        const page = 0.9 * height;
        self_moving = true;
        if (key === "PageUp")
            contentY = Math.max(originY, Math.min(contentY - page, end_position()));
        else if (key === "PageDown")
            contentY = Math.max(originY, Math.min(contentY + page, end_position()));
        else if (key === "Home")
            positionViewAtBeginning();
        else if (key === "End")
            scroll_to_end();
        self_moving = false;
        if (key === "PageUp" || key === "PageDown" || key === "Home" || key === "End")
            follow_from_position();
    }
    // A new or reset model puts the view back at its top; a following list goes to its end
    // once the new rows are laid out.
    function end_if_following() {
        if (pane && pane.follow_end)
            scroll_to_end();
    }
    // A row that reaches into the view and is not the last grew or shrank while the list
    // follows its end: the list moves with it at once, before it lays the rows out again. Laid
    // out first, the rows after it would stand far from the view and be let go, as after a
    // long answer whose blocks are measured over frames, and be made again.
    function row_resized(row, old_height) {
        const delta = row.height - old_height;
        if (delta === 0 || row.index >= count - 1 || !pane || !pane.follow_end || self_moving || user_moving)
            return;
        // A row the list is still making is not among its rows yet: moving now would make the
        // list fill in rows again from inside that making, and hold the rows after it twice,
        // laid out one after the other with a gap as high as they are. It moves once the
        // making is over.
        if (itemAtIndex(row.index) !== row) {
            waiting_growth += delta;
            if (!waiting_row || waiting_row.y > row.y) {
                waiting_row = row;
                waiting_row_top = row.y + old_height;
            }
            Qt.callLater(move_with_made_row);
            return;
        }
        // A list shorter than its view stays at its top.
        if (row.y + old_height > contentY && contentHeight > height) {
            moving_with_row = true;
            move_to(contentY + delta);
            moving_with_row = false;
        }
    }
    property real waiting_growth: 0
    property Item waiting_row: null
    property real waiting_row_top: 0
    function move_with_made_row() {
        const delta = waiting_growth;
        const reaches_view = waiting_row !== null && waiting_row_top > contentY;
        waiting_growth = 0;
        waiting_row = null;
        if (delta === 0 || !reaches_view || !pane || !pane.follow_end || self_moving || user_moving || contentHeight <= height)
            return;
        moving_with_row = true;
        move_to(contentY + delta);
        moving_with_row = false;
    }
    // Set while the list moves with a row that changed height: the rows follow the view once
    // they are laid out again, not from where they stand meanwhile, inside that change.
    property bool moving_with_row: false
    function keep_end() {
        if (pane && pane.follow_end && !self_moving && !user_moving && contentY !== end_position())
            move_to(end_position());
    }

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // No current row: the list would keep it made wherever the view is, and move a highlight
    // towards it a few hundred pixels a second, drawing every frame on the way. A new model
    // makes its first row current.
    currentIndex: -1
    spacing: 16
    cacheBuffer: 400
    reuseItems: false
    model: pane ? pane.items : null

    onContentHeightChanged: keep_end()
    onOriginYChanged: keep_end()
    onHeightChanged: keep_end()
    onMovementEnded: follow_from_position()
    onModelChanged: {
        currentIndex = -1;
        Qt.callLater(end_if_following);
    }
    Connections {
        target: list.model
        function onModelReset() {
            Qt.callLater(list.end_if_following);
        }
    }
    onContentYChanged: if (pane && !self_moving && (moving || dragging))
        follow_from_position()

    // Qt 6.4's qmllint does not see this file's ids inside the list's components.
    // qmllint disable unqualified
    header: Item {
        width: list.width
        height: 24
    }

    delegate: MessageEntry {
        id: message
        required property var model
        conversation_pane: list.pane
        row: ItemRow {
            source: message.model
            text_while_streaming: false
        }
        list_width: list.pane ? list.pane.rows_width : list.width
        // The height the list last saw.
        property real seen_height: -1
        Component.onCompleted: seen_height = height
        onHeightChanged: {
            if (seen_height >= 0)
                list.row_resized(message, seen_height);
            seen_height = height;
        }
    }

    footer: Item {
        id: footer
        width: list.width
        readonly property bool gap: list.count > 0
        height: (working.active ? (gap ? 16 : 0) + 22 : 0) + (intro.active ? (gap ? 16 : 0) + intro.height : 0) + 24

        Loader {
            id: working
            active: list.pane && list.pane.shows_working
            visible: active
            y: footer.gap ? 16 : 0
            x: ReadingColumn.side(list.pane ? list.pane.rows_width : list.width, ReadingColumn.message_margin)
            width: list.pane ? list.pane.message_row_width : 0
            height: 22
            sourceComponent: WorkingIndicator {
            }
        }
        Loader {
            id: intro
            active: list.pane && list.pane.shows_intro
            visible: active
            y: footer.gap ? 16 : 0
            x: ReadingColumn.side(list.pane ? list.pane.rows_width : list.width, ReadingColumn.message_margin)
            width: list.pane ? list.pane.message_row_width : 0
            sourceComponent: ConversationIntro {
                folder: list.pane.folder
            }
        }
    }
    // qmllint enable unqualified
}
