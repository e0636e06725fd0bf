import QtQuick
import Orilo

// One row of the sidebar's project list. Until it is built it shows the row's
// title and turns a click into the row's private action.
Item {
    id: entry

    property var row: null
    property int index: 0
    readonly property int kind: row ? row.kind : 1

    function row_clicked() {
        if (kind === 0)
            WindowState.sidebar_toggle_project(row.id);
        else if (kind === 2)
            WindowState.sidebar_toggle_archived();
        else
            WindowState.sidebar_select(row.id);
    }
    function add_or_restore() {
        if (kind === 0)
            WindowState.sidebar_new_conversation(row.id);
        else if (kind === 3)
            WindowState.sidebar_restore(row.id);
    }

    height: kind === 0 ? 34 : 30

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: entry.row && entry.row.id === MainWindow.selected_id ? Theme.border : touch.containsMouse ? Theme.border : "transparent"
    }
    Text {
        x: entry.kind === 0 ? 8 : 20
        width: entry.width - x - 8
        height: entry.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: entry.row ? entry.row.title : ""
        textFormat: Text.PlainText
        color: entry.kind === 0 ? Theme.text : Theme.text_secondary
        font.pixelSize: 13
        font.weight: entry.kind === 0 ? Font.Medium : Font.Normal
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.row_clicked()
    }
}
