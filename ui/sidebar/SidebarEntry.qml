import QtQuick
import Orilo

// One row of the sidebar's list: a project header, a conversation, the
// Archived header or an archived conversation. It reads its own flags from the
// row (selected, running, fresh, leaving) and raises the window's private
// actions.
Item {
    id: entry

    property ConversationRow row: null
    property int index: 0
    // Whether a row created on its own grows in. The list turns it off, so rows
    // it creates while scrolling show at once, and calls enter() for rows
    // inserted while it is shown.
    property bool entrance: true

    readonly property int kind: row ? row.kind : ConversationKind.Conversation
    readonly property string title: row ? row.title : ""
    readonly property int count: row && row.count !== undefined ? row.count : 0
    readonly property bool selected: !!(row && row.selected)
    readonly property bool leaving: !!(row && row.leaving)
    readonly property bool fresh: !!(row && row.fresh)
    readonly property bool is_header: kind === ConversationKind.ProjectHeader || kind === ConversationKind.ArchivedHeader

    property bool appeared: false
    // Off while the entrance is set up, so the row jumps to its start.
    property bool animate: false
    readonly property bool shown: appeared && !leaving
    readonly property real target_height: is_header ? 34 : 32
    property real row_height: shown ? target_height : 0
    property real slide_offset: shown ? 0 : leaving ? 14 : -10
    readonly property var conversations: MainWindow.conversations

    readonly property bool renaming: WindowState.renaming_id !== "" && !!row && WindowState.renaming_id === row.id
    readonly property bool keyboard_inside: WindowState.holds_focus(entry, entry.Window.activeFocusItem)
    readonly property bool hovered: touch.containsMouse || more_button.hovered || add_button.hovered || restore_button.hovered || renaming || keyboard_inside
    readonly property bool more_visible: kind !== ConversationKind.ArchivedHeader && hovered && !renaming
    readonly property bool add_visible: kind === ConversationKind.ProjectHeader && !renaming && (hovered || count === 0)
    readonly property bool restore_visible: kind === ConversationKind.Archived && !renaming
    readonly property real more_width: more_button.width
    readonly property real add_width: add_button.width
    readonly property real restore_width: restore_button.width

    // The content row: padding 8 (headers) or 28 on the left and 4 on the
    // right, 6 between the cells that are there: chevron or dot, title, count
    // (headers while not hovered) and the buttons.
    readonly property real padding_left: is_header ? 8 : 28
    readonly property real lead_width: is_header ? 14 : 8
    readonly property bool count_present: is_header && !hovered
    readonly property real count_width: count_present ? count_label.implicitWidth : 0
    readonly property real buttons_width: more_width + add_width + restore_width + 4
    readonly property real title_x: padding_left + lead_width + 6
    readonly property real title_area_width: Math.max(0, width - title_x - 4 - buttons_width - 6 - (count_present ? count_width + 6 : 0))

    property bool title_flash: false

    function row_clicked() {
        const id = row.id;
        if (kind === ConversationKind.ProjectHeader)
            WindowState.sidebar_toggle_project(id);
        else if (kind === ConversationKind.ArchivedHeader)
            WindowState.sidebar_toggle_archived();
        else
            WindowState.sidebar_select(id);
    }

    function add_or_restore() {
        const id = row.id;
        if (kind === ConversationKind.ProjectHeader)
            WindowState.sidebar_new_conversation(id);
        else if (kind === ConversationKind.Archived)
            WindowState.sidebar_restore(id);
    }

    // A copy of the row as it is now: the delegate's own row follows later
    // changes and is gone with the row.
    function row_copy() {
        const model = conversations;
        if (model && index >= 0 && index < model.rowCount()) {
            const copy = model.get(index);
            if (copy && copy.id === row.id)
                return copy;
        }
        const fields = {};
        for (const name of ["id", "title", "kind", "count", "column", "expanded", "running", "fresh", "leaving", "selected", "locked", "member_count"])
            fields[name] = row[name];
        return fields;
    }

    // Opens the row menu at a point of the row.
    function open_menu(x, y) {
        const target = row_copy();
        const at = entry.mapToItem(null, 0, 0);
        const origin = WindowState.sidebar_origin;
        WindowState.menu_target = target;
        WindowState.menu_confirming = false;
        WindowState.menu_delete_conversations = false;
        WindowState.menu_closing = false;
        WindowState.menu_x = x + at.x - origin.x;
        WindowState.menu_y = Math.min(y + at.y - origin.y, WindowState.window_height - 190);
        const open_popup = WindowState.menu_popup;
        if (open_popup) {
            WindowState.menu_popup = null;
            open_popup.close();
        }
    }

    function open_menu_below_more() {
        const at = more_button.mapToItem(entry, 0, 0);
        open_menu(at.x, at.y + 28);
    }

    function commit_rename(text) {
        keep_keyboard_on_row();
        finish_rename(row.id, row.title, kind === ConversationKind.ProjectHeader, text);
    }
    // Enter or Escape in the editor: the keyboard stays on the row rather than falling to the
    // list when the editor goes.
    function keep_keyboard_on_row() {
        if (WindowState.holds_focus(entry, entry.Window.activeFocusItem))
            layer.forceActiveFocus();
    }

    function finish_rename(id, old_title, header, text) {
        end_rename();
        if (text === "" || text === old_title)
            return;
        if (header)
            WindowState.sidebar_rename_project(id, text);
        else
            WindowState.sidebar_rename(id, text);
    }

    function cancel_rename() {
        keep_keyboard_on_row();
        end_rename();
    }

    function end_rename() {
        WindowState.renaming_id = "";
        WindowState.rename_text_id = "";
        WindowState.rename_text = "";
    }

    // Plays the entrance of a row inserted while the list is shown.
    function enter() {
        animate = false;
        appeared = false;
        animate = true;
        appeared = true;
    }

    // Whether the list still holds this row: a row only scrolled out of view
    // keeps its rename for when it comes back.
    function still_listed(id) {
        const model = conversations;
        if (!model)
            return false;
        for (let i = 0; i < model.rowCount(); ++i) {
            if (model.get(i).id === id)
                return true;
        }
        return false;
    }

    onTitleChanged: if (animate && !Theme.reduced_motion)
        title_flash = true

    Component.onCompleted: {
        note_rename_start();
        if (entrance)
            animate = true;
        appeared = true;
        animate = true;
    }
    // A row that goes away for good while renaming (its project collapsed, or
    // it was removed) commits what was typed, so the editor does not come back.
    // The row is read while it still exists: by then the model's row may be gone.
    property var rename_start: null
    function note_rename_start() {
        rename_start = renaming ? {
            "id": row.id,
            "title": row.title,
            "header": kind === ConversationKind.ProjectHeader
        } : null;
    }
    onRenamingChanged: note_rename_start()
    Component.onDestruction: {
        const start = rename_start;
        if (!renaming || !start || WindowState.renaming_id !== start.id || still_listed(start.id))
            return;
        finish_rename(start.id, start.title, start.header, WindowState.rename_text_id === start.id ? WindowState.rename_text : start.title);
    }

    width: 240
    height: row_height

    Behavior on row_height  {
        enabled: entry.animate
        HouseAnimation {
        }
    }
    Behavior on slide_offset  {
        enabled: entry.animate
        HouseAnimation {
        }
    }

    Timer {
        id: flash_timer
        interval: 130
        repeat: true
        running: entry.title_flash
        onTriggered: entry.title_flash = false
    }

    // The row is a button to assistive technology: its press is a click.
    Item {
        id: layer
        objectName: "row_layer"
        width: entry.width
        height: entry.height
        opacity: entry.shown ? 1 : 0
        visible: opacity > 0
        Accessible.role: Accessible.Button
        Accessible.name: entry.title
        Accessible.selectable: !entry.is_header
        Accessible.selected: entry.selected
        AccessibleExtra.expandable: entry.is_header
        AccessibleExtra.expanded: entry.is_header && !!entry.row && !!entry.row.expanded
        Accessible.onPressAction: if (!entry.renaming && entry.visible)
            entry.row_clicked()
        Behavior on opacity  {
            enabled: entry.animate
            HouseAnimation {
            }
        }

        Rectangle {
            objectName: "row_background"
            width: layer.width
            height: layer.height
            radius: 7
            color: entry.selected ? Theme.surface : touch.containsMouse || entry.renaming ? Theme.border : Qt.alpha(Theme.border, 0)
            border.width: entry.selected ? 1 : 0
            border.color: Theme.divider
            Behavior on color  {
                ColorAnimation {
                    duration: Theme.duration_fast
                }
            }
        }

        Rectangle {
            objectName: "fresh_highlight"
            width: layer.width
            height: layer.height
            radius: 7
            color: Theme.accent_soft
            opacity: entry.fresh ? 1 : 0
            visible: opacity > 0
            Behavior on opacity  {
                HouseAnimation {
                    duration: Theme.duration_slow
                }
            }
        }

        MouseArea {
            id: touch
            objectName: "row_touch"
            width: layer.width
            height: layer.height
            enabled: !entry.renaming
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            // A right press opens the menu and is no click.
            onPressed: mouse => {
                if (mouse.button === Qt.RightButton && entry.kind !== ConversationKind.ArchivedHeader)
                    entry.open_menu(mouse.x, mouse.y);
            }
            onClicked: mouse => {
                if (mouse.button === Qt.LeftButton)
                    entry.row_clicked();
            }
        }

        Item {
            id: content
            objectName: "row_content"
            x: entry.slide_offset
            width: entry.width
            height: layer.height

            // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
            // qmllint disable unqualified
            Loader {
                objectName: "chevron_cell"
                x: entry.padding_left
                y: (content.height - 14) / 2
                active: entry.is_header
                sourceComponent: ProjectChevron {
                    expanded: !!entry.row.expanded
                }
            }
            Loader {
                objectName: "dot_cell"
                x: entry.padding_left
                width: 8
                height: content.height
                active: !entry.is_header
                sourceComponent: SidebarStatusDot {
                    height: content.height
                    column: entry.row.column !== undefined ? entry.row.column : BoardColumn.Todo
                    running: !!entry.row.running
                }
            }

            // qmllint enable unqualified
            Item {
                id: title_area
                objectName: "title_area"
                x: entry.title_x
                width: entry.title_area_width
                height: content.height

                Text {
                    id: title_text
                    objectName: "row_title"
                    width: title_area.width
                    height: implicitHeight
                    y: (title_area.height - height) / 2
                    visible: !entry.renaming
                    opacity: entry.title_flash ? 0.1 : 1
                    Behavior on opacity  {
                        HouseAnimation {
                            duration: entry.title_flash ? 60 : Theme.duration
                        }
                    }
                    text: entry.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    verticalAlignment: Text.AlignVCenter
                    font.pointSize: entry.kind === ConversationKind.ProjectHeader ? Theme.points(13.5) : Theme.points(13)
                    font.weight: entry.kind === ConversationKind.ProjectHeader ? Font.DemiBold : entry.selected ? Font.Medium : Font.Normal
                    color: entry.kind === ConversationKind.ArchivedHeader || (entry.kind === ConversationKind.Archived && !entry.selected) ? Theme.text_secondary : Theme.text
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Loader {
                    objectName: "rename_editor"
                    width: title_area.width
                    height: title_area.height
                    active: entry.renaming
                    // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
                    // qmllint disable unqualified
                    sourceComponent: SidebarRenameEditor {
                        row: entry.row
                        renaming: entry.renaming
                        onCommit_rename: text => entry.commit_rename(text)
                        onCancel_rename: entry.cancel_rename()
                    }
                    // qmllint enable unqualified
                }
            }

            ProjectCountLabel {
                id: count_label
                objectName: "count_label"
                x: entry.title_x + entry.title_area_width + 6
                height: content.height
                visible: entry.count_present
                count: entry.count
            }

            Item {
                id: buttons
                objectName: "row_buttons"
                x: entry.width - 4 - entry.buttons_width
                width: entry.buttons_width
                height: content.height

                RowIconButton {
                    id: more_button
                    objectName: "more_button"
                    x: 0
                    y: (buttons.height - 24) / 2
                    shown: entry.more_visible
                    available: entry.kind !== ConversationKind.ArchivedHeader && !entry.renaming
                    icon_path: Icons.more
                    hover_color: Theme.text
                    Accessible.name: qsTr("More")
                    Accessible.description: entry.title
                    onClicked: entry.open_menu_below_more()
                }
                RowIconButton {
                    id: add_button
                    objectName: "add_button"
                    x: entry.more_width + 2
                    y: (buttons.height - 24) / 2
                    shown: entry.add_visible
                    available: entry.kind === ConversationKind.ProjectHeader && !entry.renaming
                    icon_path: Icons.plus
                    hover_color: Theme.accent
                    Accessible.name: qsTr("New conversation")
                    Accessible.description: entry.title
                    onClicked: entry.add_or_restore()
                }
                RowIconButton {
                    id: restore_button
                    objectName: "restore_button"
                    x: entry.more_width + 2 + entry.add_width + 2
                    y: (buttons.height - 24) / 2
                    shown: entry.restore_visible
                    icon_path: Icons.restore
                    hover_color: Theme.accent
                    Accessible.name: qsTr("Restore")
                    Accessible.description: entry.title
                    onClicked: entry.add_or_restore()
                }
            }
        }
    }
}
