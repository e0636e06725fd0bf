import QtQuick
import Orilo

// The sidebar menu's delete question for its row: what goes with it, the project delete
// choice, and the Delete and Keep answers. Keep goes back to the row menu.
Item {
    id: confirm

    // The row the menu was opened for, as a copy of its fields.
    readonly property ConversationRow target: ConversationRow {
        source: WindowState.menu_target
    }
    readonly property bool is_project: target.kind === ConversationKind.ProjectHeader
    readonly property int members: target.member_count || 0
    property real appear: 0

    function confirm_delete() {
        const id = target.id;
        const project = is_project;
        const delete_conversations = WindowState.menu_delete_conversations;
        WindowState.menu_kind = WindowState.Plain;
        WindowState.request_menu_close();
        if (project)
            WindowState.sidebar_delete_project(id, delete_conversations);
        else
            WindowState.sidebar_delete(id);
    }

    width: 228
    implicitHeight: column.implicitHeight
    height: implicitHeight
    opacity: appear
    Behavior on opacity  {
        HouseAnimation {
            duration: Theme.duration_fast
        }
    }
    Component.onCompleted: appear = 1

    Column {
        id: column

        x: 8
        width: 212
        topPadding: 8
        bottomPadding: 8
        spacing: 8

        Text {
            objectName: "question"
            width: 212
            text: Fill.text(confirm.is_project ? qsTr("Delete the project “{}”?") : qsTr("Delete “{}”?"), confirm.target.title)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: Theme.points(12.5)
            font.weight: Font.Medium
            color: Theme.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        DeleteMessagesNote {
            objectName: "messages_note"
            visible: !confirm.is_project || confirm.members > 0
        }
        DeleteProjectChoice {
            objectName: "project_choice"
            visible: confirm.is_project && confirm.members > 0
        }
        // The answers stand at the top of the row, beside the warning's first line.
        Item {
            objectName: "answer_row"
            width: 212
            height: Math.max(22, deletion_note.implicitHeight)

            Text {
                id: deletion_note
                objectName: "deletion_note"
                width: 156
                height: parent.height
                text: confirm.is_project && confirm.members > 0 && WindowState.menu_delete_conversations ? qsTr("Their messages go too.") : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 11
                color: Theme.danger
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ConfirmIconButton {
                objectName: "delete_button"
                x: 162
                y: 0
                icon_path: Icons.check
                icon_size: 13
                disc_color: Theme.success
                label: qsTr("Delete")
                onClicked: confirm.confirm_delete()
            }
            ConfirmIconButton {
                objectName: "keep_button"
                x: 190
                y: 0
                icon_path: Icons.cross
                icon_size: 12
                disc_color: Theme.brand
                label: qsTr("Keep")
                onClicked: WindowState.menu_confirming = false
            }
        }
    }
}
