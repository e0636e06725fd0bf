import QtQuick
import QtQuick.Layouts
import Orilo

// One conversation on the board, or the new-card form (id "new-card"). It places itself from
// its row and its column, opens on a click, moves to another column when dragged, and shows
// the title and description editor in place of its face while its row is edited.
CardActions {
    id: card

    property BoardFrame kanban_board: null
    property CardRow row: null
    title: row ? row.title : ""
    // The board's place for this card (a CardSlot), told while the card must stay.
    property CardPlace card_slot: null

    readonly property string card_id: row ? row.id : ""
    readonly property int column: row ? row.column : 0
    readonly property real column_width: kanban_board.column_width
    readonly property real column_x: kanban_board.column_left(column)
    readonly property real card_x: dragging ? drag_x : column_x
    readonly property real card_y: dragging ? drag_y : row.y
    readonly property real card_height: row.height
    readonly property bool editing: row.editing
    readonly property bool leaving: row.leaving
    readonly property bool fresh: row.fresh
    readonly property bool just_moved: row.just_moved
    readonly property bool running: row.running
    // The keyboard on the card or one of its buttons shows them, as the pointer does.
    readonly property bool keyboard_inside: WindowState.holds_focus(card, card.Window.activeFocusItem)

    property real appear: 1
    property bool dragging: false
    property real drag_x: 0
    property real drag_y: 0
    property bool moved_since_press: false
    // The card follows the pointer without animation from just before a drag begins until
    // just before it ends, so the glide back to the slot is animated.
    property bool follow_pointer: false
    // Where the press was, in the board content's coordinates, and where the card was then.
    property point press_point: Qt.point(0, 0)
    property point press_origin: Qt.point(0, 0)
    // A drag can go on only while the card can take the pointer.
    readonly property bool can_drag: enabled && opacity > 0 && !editing && !confirming && kanban_board.signed_in
    // Set when a drag was called off; the rest of that gesture moves and opens nothing.
    property bool gesture_void: false
    // What a scroll may not take away: a drag, a press, the delete question, the editor.
    readonly property bool held: dragging || confirming || touch.pressed || editor_loader.active

    readonly property alias touch: touch
    readonly property alias body: body
    readonly property alias face: face
    readonly property alias editor_loader: editor_loader
    readonly property alias title_text: title_text
    readonly property alias folder_text: folder_text

    function open_card() {
        const id = card_id;
        kanban_board.open_card(id);
    }
    function move_card(to_column) {
        const id = card_id;
        kanban_board.move_card(id, to_column);
    }
    function drop_target_changed(to_column) {
        kanban_board.drag_project = to_column < 0 ? "" : row.project_id;
        kanban_board.drop_column = to_column;
    }
    function edit_card() {
        const id = card_id;
        kanban_board.begin_edit(id);
    }
    function archive_card() {
        const id = card_id;
        kanban_board.archive_card(id);
    }
    function delete_card() {
        const id = card_id;
        kanban_board.delete_card(id);
    }
    function save_card(title, description) {
        const key = card_id;
        kanban_board.save_card(key, title, description);
    }
    function refresh_board() {
        kanban_board.refresh_board();
    }

    function begin_editing() {
        confirming = false;
        cancel_drag();
        const editor = editor_loader.item as DetailsEditor;
        if (!editor)
            return;
        // A card made again while its row is still edited (the board shown again) brings
        // back what was typed.
        const kept = kanban_board.draft_for(card_id);
        editor.open();
        if (kept)
            editor.resume(kept.title, kept.description);
    }
    function press_at(point) {
        moved_since_press = false;
        gesture_void = false;
        press_point = point;
        press_origin = Qt.point(x, y);
    }
    function move_to(point) {
        if (!touch.pressed || gesture_void || !can_drag)
            return;
        const dx = point.x - press_point.x;
        const dy = point.y - press_point.y;
        if (!dragging) {
            if (Math.abs(dx) + Math.abs(dy) <= 6)
                return;
            follow_pointer = true;
            drag_x = press_origin.x + dx;
            drag_y = press_origin.y + dy;
            dragging = true;
            moved_since_press = true;
        } else {
            drag_x = press_origin.x + dx;
            drag_y = press_origin.y + dy;
        }
        drop_target_changed(kanban_board.drop_column_at(drag_x));
    }
    function release() {
        if (!dragging)
            return;
        const to_column = kanban_board.drop_column_at(drag_x);
        follow_pointer = false;
        dragging = false;
        drop_target_changed(-1);
        move_card(to_column);
    }
    // A lost grab, a hidden or disabled card: the drag ends where it began, moving nothing.
    function cancel_drag() {
        if (!dragging)
            return;
        gesture_void = true;
        follow_pointer = false;
        dragging = false;
        drop_target_changed(-1);
    }

    hovered: (touch.containsMouse || action_hovered || keyboard_inside) && !dragging
    onEdit_requested: edit_card()
    onArchive_requested: archive_card()
    onDelete_requested: delete_card()
    onEditingChanged: if (editing)
        begin_editing()
    onCan_dragChanged: if (!can_drag)
        cancel_drag()
    // The delete question goes with the board's other popups (signed out, board hidden).
    readonly property bool may_ask: kanban_board.popups_allowed
    onMay_askChanged: if (!may_ask)
        confirming = false
    onHeldChanged: if (card_slot)
        card_slot.held = held
    // The slot stacks as its card does, so a dragged card draws over the others.
    onZChanged: if (card_slot)
        card_slot.z = z
    // A card made with its place fades in; one made again by scrolling back shows at once.
    Component.onCompleted: {
        if (card_slot) {
            card_slot.held = held;
            card_slot.z = z;
        }
        if (!card_slot || !card_slot.made)
            appear_in.start();
    }
    Component.onDestruction: {
        cancel_drag();
        drop_image();
    }

    // While dragged the card is drawn over the window, so it shows past the board's edges.
    property DraggedCardImage drag_image: null
    function drop_image() {
        const shown = drag_image;
        drag_image = null;
        if (shown)
            shown.destroy();
    }
    onDraggingChanged: {
        drop_image();
        const host = card.Window.contentItem;
        if (dragging && host)
            drag_image = dragged_image.createObject(host, {
                    "card": card
                }) as DraggedCardImage;
    }
    onXChanged: if (drag_image)
        drag_image.follow()
    onYChanged: if (drag_image)
        drag_image.follow()
    Connections {
        target: card.drag_image ? card.kanban_board : null
        function onView_topChanged() {
            card.drag_image.follow();
        }
    }
    Component {
        id: dragged_image
        DraggedCardImage {
        }
    }

    x: card_x
    y: card_y
    z: dragging ? 100 : editing ? 50 : 1
    width: column_width
    height: shown_height
    enabled: !leaving
    opacity: leave_fade * appear
    // Cards far outside the scrolled view are not drawn; a dragged card always is.
    readonly property bool near_view: dragging || (y + height > kanban_board.view_top - 200 && y < kanban_board.view_bottom + 200)
    visible: opacity > 0 && near_view

    property real shown_height: card_height
    property real leave_fade: leaving ? 0 : 1
    property real shown_scale: leaving ? 0.8 : dragging ? 1.03 : just_moved ? 1.02 : 1

    NumberAnimation {
        id: appear_in
        target: card
        property: "appear"
        from: 0
        to: 1
        duration: Theme.duration
        easing.type: Easing.Bezier
        easing.bezierCurve: Theme.ease_out
    }
    Behavior on x  {
        enabled: !card.follow_pointer
        HouseAnimation {
            curve: Theme.ease_slide
            duration: Theme.duration_slow
        }
    }
    Behavior on y  {
        enabled: !card.follow_pointer
        HouseAnimation {
            curve: Theme.ease_slide
            duration: Theme.duration_slow
        }
    }
    Behavior on shown_height  {
        HouseAnimation {
            curve: Theme.ease_slide
        }
    }
    Behavior on leave_fade  {
        HouseAnimation {
        }
    }
    Behavior on shown_scale  {
        HouseAnimation {
        }
    }

    // A click on the card opens its conversation: to assistive technology the card is a
    // button named by its title, holding its texts and its own buttons.
    Item {
        id: transform_layer
        objectName: "card_layer"
        width: card.width
        height: card.height
        Accessible.role: Accessible.Button
        Accessible.name: card.row ? card.row.title : ""
        Accessible.description: card.kanban_board.column_names[card.column] ?? ""
        Accessible.ignored: card.editing
        Accessible.onPressAction: if (!card.editing && !card.confirming && card.visible)
            card.open_card()
        scale: card.shown_scale * (0.97 + 0.03 * card.appear)
        rotation: card.dragging ? 1.5 : 0
        Behavior on rotation  {
            HouseAnimation {
            }
        }

        BoxShadow {
            corner_radius: 11
            offset_y: card.dragging ? 14 : card.just_moved ? 0 : card.editing ? 6 : 2
            blur: card.dragging ? 28 : card.editing || card.fresh ? 22 : card.just_moved ? 24 : card.hovered ? 14 : 6
            shadow_color: card.fresh ? (Theme.dark ? "#66f43e01" : "#44f43e01") : card.just_moved ? (Theme.dark ? "#99a9bf63" : "#66475c05") : card.dragging || card.hovered || card.editing ? Theme.shadow : (Theme.dark ? "#40000000" : "#12302b28")
            fade_duration: Theme.duration_slow
            card_width: card.width
            card_height: card.height
        }
        Rectangle {
            id: body
            objectName: "card_body"
            width: card.width
            height: card.height
            radius: 11
            color: Theme.surface
            border.width: card.editing ? 1.5 : 1
            border.color: card.editing || card.fresh ? Theme.peach : card.just_moved ? Theme.success : card.hovered ? Theme.border_strong : Theme.divider
            Behavior on color  {
                ColorAnimation {
                    duration: Theme.duration
                }
            }
            Behavior on border.color  {
                ColorAnimation {
                    duration: Theme.duration_slow
                }
            }
        }
        Rectangle {
            objectName: "stripe"
            y: 12
            width: 3
            height: Math.max(card.height - 24, 0)
            radius: 1.5
            color: card.editing || card.running || card.column === BoardColumn.InProgress ? Theme.brand : card.column === BoardColumn.InReview ? Theme.success : card.column === BoardColumn.Done ? Theme.text_muted : Theme.text_secondary
            Behavior on color  {
                ColorAnimation {
                    duration: Theme.duration_slow
                }
            }
        }
        MouseArea {
            id: touch
            objectName: "card_touch"
            width: card.width
            height: card.height
            enabled: !card.editing
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            // Once a drag has begun the board's scrolling may not take the pointer away.
            preventStealing: card.dragging
            cursorShape: card.dragging ? Qt.ClosedHandCursor : Qt.PointingHandCursor
            onPressed: mouse => card.press_at(mapToItem(card.parent, mouse.x, mouse.y))
            onPositionChanged: mouse => card.move_to(mapToItem(card.parent, mouse.x, mouse.y))
            onReleased: card.release()
            onCanceled: card.cancel_drag()
            onClicked: {
                if (card.moved_since_press || card.confirming || card.editing)
                    return;
                card.open_card();
            }
        }

        Item {
            id: face
            objectName: "card_face"
            width: card.width
            height: card.height
            opacity: card.editing ? 0 : 1
            visible: opacity > 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: Theme.duration_fast
                }
            }

            ColumnLayout {
                x: 16
                y: 12
                width: Math.max(card.width - 28, 0)
                height: Math.max(card.height - 24, 0)
                spacing: 6

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 14
                        spacing: 6

                        Text {
                            id: title_text
                            objectName: "title_text"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 14
                            text: card.row.title
                            textFormat: Text.PlainText
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            color: Theme.text
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Loader {
                            objectName: "card_spinner"
                            active: card.running
                            visible: active
                            Layout.preferredWidth: 12
                            Layout.preferredHeight: 12
                            sourceComponent: CardSpinner {
                            }
                        }
                    }
                    CardDescription {
                        objectName: "description"
                        Layout.fillWidth: true
                        Layout.preferredHeight: height
                        visible: card.row.description !== ""
                        text: card.row.description
                        card_height: card.card_height
                        editing: card.editing
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 10
                    spacing: 6

                    Icon {
                        icon: Icons.folder
                        size: 12
                        color: Theme.text_muted
                    }
                    Text {
                        id: folder_text
                        objectName: "folder_text"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 10
                        text: card.row.folder !== "" ? card.row.folder : qsTr("no folder yet")
                        textFormat: Text.PlainText
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        color: Theme.text_secondary
                        font.family: Theme.font_mono
                        font.pointSize: Theme.points(10.5)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                RowLayout {
                    objectName: "action_row"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 22
                    spacing: 2

                    CardProjectTag {
                        objectName: "project_tag"
                        visible: card.kanban_board.all_projects
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 2
                        // In a narrow Done column the buttons leave less than half a column:
                        // the tag gives way rather than push the row past the card.
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        Layout.preferredWidth: natural_width
                        Layout.maximumWidth: natural_width
                        project: card.row.project
                        column_width: card.column_width
                    }
                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 22
                    }
                    CardEditButton {
                        objectName: "edit_button"
                        board_card: card
                        visible: !card.confirming
                        Layout.preferredWidth: 22
                        Layout.preferredHeight: 22
                    }
                    CardArchiveButton {
                        objectName: "archive_button"
                        board_card: card
                        visible: card.column === BoardColumn.Done && !card.confirming
                        // Only a Done card has one, and not while it asks about deleting.
                        Accessible.ignored: !visible
                        Layout.preferredWidth: 22
                        Layout.preferredHeight: 22
                    }
                    Loader {
                        objectName: "delete_control"
                        active: card.column === BoardColumn.Done
                        visible: active
                        Layout.preferredHeight: 22
                        // qmllint disable unqualified
                        // (Qt 6.4's qmllint does not see the file's ids in a loaded component)
                        sourceComponent: CardDeleteConfirm {
                            board_card: card
                        }
                        // qmllint enable unqualified
                    }
                }
            }
        }

        Item {
            id: editor_layer
            objectName: "editor_layer"
            x: 16
            y: 12
            width: Math.max(card.width - 28, 0)
            height: Math.max(card.height - 24, 0)
            opacity: card.editing ? 1 : 0
            visible: opacity > 0
            Behavior on opacity  {
                HouseAnimation {
                }
            }

            // The editor exists only while it is seen; it opens when editing begins, never
            // when the row changes while editing, so what is typed survives every refresh.
            Loader {
                id: editor_loader
                active: card.editing || editor_layer.visible
                width: editor_layer.width
                height: editor_layer.height
                onLoaded: if (card.editing)
                    card.begin_editing()
                // qmllint disable unqualified
                // (Qt 6.4's qmllint does not see the file's ids in a loaded component)
                sourceComponent: DetailsEditor {
                    // Tab goes round the form until it is saved or cancelled.
                    readonly property bool keyboard_scope: true
                    enabled: card.editing
                    title: card.row.title
                    description: card.row.description
                    onSaved: (title, description) => card.save_card(title, description)
                    onEdited: (title, description) => {
                        if (card.editing)
                            card.kanban_board.keep_draft(card.card_id, title, description);
                    }
                    onCancelled: card.refresh_board()
                }
                // qmllint enable unqualified
            }
        }
    }
}
