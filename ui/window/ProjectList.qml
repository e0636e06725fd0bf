import QtQuick
import Orilo

// The sidebar's scrolling list: one SidebarEntry per row of conversations, or
// the no-projects hint while there is none. The list is virtualised; rows it
// creates while scrolling show at once, and rows inserted while it is shown
// grow in.
ListView {
    id: list

    readonly property real preferred_height: count === 0 ? 90 : contentHeight

    clip: true
    spacing: 2
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: false
    model: MainWindow.conversations

    delegate: SidebarEntry {
        id: delegate_entry
        required property var model
        required index
        width: ListView.view.width
        row: ConversationRow {
            source: delegate_entry.model
        }
        entrance: false
        ListView.onAdd: delegate_entry.enter()
    }

    Loader {
        objectName: "no_projects_cell"
        width: list.width
        height: 90
        active: list.count === 0
        visible: active
        // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
        // qmllint disable unqualified
        sourceComponent: NoProjectsHint {
            width: list.width
        }
        // qmllint enable unqualified
    }
}
