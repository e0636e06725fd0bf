import QtQuick
import Orilo

// The sidebar's scrolling list: one SidebarEntry per row of conversations,
// packed from the top with 2 px between them, or the no-projects hint.
Flickable {
    id: list

    // The preferred height of the list's contents: the entries' own heights
    // plus the spacing, or the hint's fixed 90.
    readonly property real preferred_height: entries.implicitHeight

    clip: true
    interactive: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: entries.implicitHeight

    Column {
        id: entries
        width: list.width
        spacing: 2

        Repeater {
            id: repeater
            model: MainWindow.conversations
            // Qt 6.4's qmllint does not see this file's ids inside a delegate.
            delegate: SidebarEntry {
                required property var model
                width: entries.width // qmllint disable unqualified
                row: model
                index: model.index
            }
        }
        Item {
            objectName: "no_projects_cell"
            width: entries.width
            height: 90
            visible: repeater.count === 0
            NoProjectsHint {
                width: parent.width
            }
        }
    }
}
