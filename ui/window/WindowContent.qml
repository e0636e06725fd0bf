import QtQuick
import Orilo

// Everything under the sign-in layer: the sidebar, the main column with the header and the
// page layers, and the path hint banner. The window loads it behind the sign-in layer, so
// the first frame does not wait for the pages.
Item {
    id: content

    readonly property alias sidebar: sidebar
    readonly property alias pages: pages
    // Set by the window once this is loaded. The selected conversation's rows come only then:
    // made during the load, a long answer's thousands of blocks would all be made before the
    // window lets the user in.
    property bool loaded: false

    Binding {
        target: WindowState
        property: "sidebar_origin"
        value: Qt.point(sidebar.x, sidebar.y)
    }

    SidebarFrame {
        id: sidebar
        objectName: "sidebar"
        height: content.height
    }

    Item {
        id: main_column
        objectName: "main_column"
        x: 264
        width: content.width - 264
        height: content.height
        // The pages slide while they fade: they must neither cover the sidebar's edge
        // nor take its clicks.
        clip: true

        WindowHeader {
            id: header
            objectName: "header"
            width: main_column.width
        }
        PageLayers {
            id: pages
            objectName: "content_area"
            loaded: content.loaded
            y: 56
            width: main_column.width
            height: main_column.height - 56
        }
    }

    PathHintBanner {
        objectName: "path_hint_banner"
        window_width: content.width
        window_height: content.height
    }
}
