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
    readonly property string theme_icon: Theme.dark ? Icons.sun : Icons.moon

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
        icon_path: Icons.sliders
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
