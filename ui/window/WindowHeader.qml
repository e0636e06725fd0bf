import QtQuick
import Orilo

// The 56 px bar over the pages: the view switch centred between the left
// padding and the two buttons, the theme button and the settings button.
Item {
    id: header

    // Content row: padding left 20, right 14, spacing 6; a filler, the view
    // switch (196), a filler, two buttons of 32. The fillers share the rest.
    readonly property real filler_width: Math.max(0, (width - 318) / 2)
    readonly property real view_switch_x: 20 + filler_width + 6
    readonly property string theme_icon: Theme.dark ? "M12 8.5a3.5 3.5 0 1 0 0.01 0zM12 2.5v2M12 19.5v2M4.6 4.6l1.4 1.4M18 18l1.4 1.4M2.5 12h2M19.5 12h2M4.6 19.4L6 18M18 6l1.4-1.4" : "M19.5 14.5A7.5 7.5 0 0 1 9.5 4.5a7.5 7.5 0 1 0 10 10z"

    height: 56

    ViewSwitch {
        objectName: "view_switch"
        x: header.view_switch_x
        y: 11
    }

    HeaderButton {
        objectName: "theme_button"
        x: header.width - 14 - 32 - 6 - 32
        y: 12
        icon_path: header.theme_icon
        icon_rotation: Theme.dark ? 180 : 0
        label: Theme.dark ? qsTr("Light theme") : qsTr("Dark theme")
        onClicked: WindowState.theme_clicked()
    }

    HeaderButton {
        objectName: "settings_button"
        x: header.width - 14 - 32
        y: 12
        icon_path: "M4 7h9M17 7h3M4 17h3M11 17h9M15 5v4M9 15v4"
        label: qsTr("Settings")
        onClicked: WindowState.settings_clicked()
    }

    Rectangle {
        objectName: "header_border"
        y: 55
        width: header.width
        height: 1
        color: Theme.divider
    }
}
