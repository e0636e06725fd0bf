import QtQuick
import QtQuick.Layouts
import Orilo

// A tool call's header line: the tool's name, then one mark for its status.
RowLayout {
    id: tool_row

    property ItemRow row: null
    readonly property int status: row ? row.status : 0

    spacing: 6

    ActivityLabel {
        objectName: "tool_name"
        Layout.fillWidth: true
        Layout.minimumWidth: implicitWidth
        Layout.fillHeight: true
        raw: tool_row.row ? tool_row.row.tool : ""
        font.family: Theme.font_mono
        color: Theme.text
        verticalAlignment: Text.AlignVCenter
    }
    Text {
        objectName: "waiting_chip"
        visible: tool_row.status === ToolStatus.Pending
        Layout.alignment: Qt.AlignTop
        text: qsTr("waiting")
        textFormat: Text.PlainText
        color: Theme.text_muted
        font.pixelSize: 11
        Accessible.name: text
    }
    Loader {
        objectName: "tool_spinner"
        active: tool_row.status === ToolStatus.Running
        visible: active
        Layout.preferredWidth: 14
        Layout.preferredHeight: 14
        Layout.alignment: Qt.AlignTop
        sourceComponent: Spinner {
        }
    }
    Icon {
        objectName: "done_icon"
        visible: tool_row.status === ToolStatus.Done
        Layout.alignment: Qt.AlignTop
        size: 14
        line_width: 2
        icon: Icons.check
        color: Theme.success
    }
    Icon {
        objectName: "failed_icon"
        visible: tool_row.status === ToolStatus.Failed
        Layout.alignment: Qt.AlignTop
        size: 13
        line_width: 2
        icon: Icons.cross
        color: Theme.danger
    }
    Text {
        objectName: "denied_chip"
        visible: tool_row.status === ToolStatus.Denied
        Layout.alignment: Qt.AlignTop
        text: qsTr("denied")
        textFormat: Text.PlainText
        color: Theme.danger
        font.pixelSize: 11
        Accessible.name: text
    }
}
