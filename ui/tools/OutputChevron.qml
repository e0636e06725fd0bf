import QtQuick
import QtQuick.Layouts
import Orilo

// Points down while the output is closed and up while it is open.
Item {
    id: chevron

    property bool expanded: false

    width: 14
    height: 14
    implicitWidth: 14
    implicitHeight: 14
    Layout.minimumWidth: 14
    Layout.maximumWidth: 14
    rotation: expanded ? 180 : 0
    transformOrigin: Item.Center

    Behavior on rotation  {
        HouseAnimation {
            curve: Theme.linear
            duration: Theme.duration_fast
        }
    }

    Icon {
        icon: Icons.chevron_down
        size: 14
        color: Theme.text_muted
    }
}
