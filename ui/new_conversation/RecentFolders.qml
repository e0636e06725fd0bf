pragma ComponentBehavior: Bound
import QtQuick
import Orilo

// The heading and up to four folders used before; a click hands the row's path on unchanged.
Column {
    id: list

    property var model: null

    signal picked(string path)

    topPadding: 8
    spacing: 6

    SectionLabel {
        width: list.width
        text: qsTr("RECENT FOLDERS")
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Repeater {
        model: list.model
        RecentFolderEntry {
            id: folder_entry
            required property var model
            required property int index

            width: list.width
            row: RecentFolderRow {
                source: folder_entry.model
            }
            // The core sends four at most; a longer model still shows only four.
            visible: index < 4
            onPicked: path => list.picked(path)
        }
    }
}
