import QtQuick
import QtQuick.Layouts
import Orilo

// One recent folder: icon, the folder's name kept whole, and its path elided at the end.
Rectangle {
    id: entry

    property RecentFolderRow row: null
    readonly property string path: row ? row.path : ""
    readonly property string title: row ? row.title : ""
    readonly property bool hovered: touch.containsMouse

    signal picked(string path)

    height: 32
    radius: 8
    color: hovered ? Theme.accent_soft : Theme.track
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: picked(path)
    Behavior on color  {
        ColorAnimation {
            duration: Theme.duration_fast
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 8

        Icon {
            icon: Icons.folder
            size: 14
            color: entry.hovered ? Theme.accent : Theme.text_secondary
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            objectName: "recent_folder_name"
            text: entry.title
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.font
            font.pointSize: Theme.points(12.5)
            font.weight: Font.Medium
            verticalAlignment: Text.AlignVCenter
            Layout.fillHeight: true
            Layout.preferredWidth: implicitWidth
            Layout.minimumWidth: implicitWidth
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "recent_folder_path"
            text: entry.path
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.text_muted
            font.family: Theme.font_mono
            font.pointSize: Theme.points(11)
            verticalAlignment: Text.AlignVCenter
            Layout.fillHeight: true
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.picked(entry.path)
    }
}
