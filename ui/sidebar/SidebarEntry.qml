import QtQuick
import Orilo

// One row of the sidebar's project list. Until it is built it shows the row's
// title and turns a click into the row's private action.
Item {
    id: entry

    property var row: null
    property int index: 0
    readonly property int kind: row ? row.kind : ConversationKind.Conversation

    function row_clicked() {
        if (kind === ConversationKind.ProjectHeader)
            WindowState.sidebar_toggle_project(row.id);
        else if (kind === ConversationKind.ArchivedHeader)
            WindowState.sidebar_toggle_archived();
        else
            WindowState.sidebar_select(row.id);
    }
    function add_or_restore() {
        if (kind === ConversationKind.ProjectHeader)
            WindowState.sidebar_new_conversation(row.id);
        else if (kind === ConversationKind.Archived)
            WindowState.sidebar_restore(row.id);
    }

    height: kind === ConversationKind.ProjectHeader ? 34 : 30

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: entry.row && entry.row.id === MainWindow.selected_id ? Theme.border : touch.containsMouse ? Theme.border : "transparent"
    }
    Text {
        x: entry.kind === ConversationKind.ProjectHeader ? 8 : 20
        width: entry.width - x - 8
        height: entry.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: entry.row ? entry.row.title : ""
        textFormat: Text.PlainText
        color: entry.kind === ConversationKind.ProjectHeader ? Theme.text : Theme.text_secondary
        font.pixelSize: 13
        font.weight: entry.kind === ConversationKind.ProjectHeader ? Font.Medium : Font.Normal
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.row_clicked()
    }
}
