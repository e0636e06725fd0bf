import QtQuick
import Orilo

// The chevron of a header row: points right while collapsed and turns down
// while expanded.
Item {
    id: chevron

    property bool expanded: false

    width: 14
    height: 14

    Icon {
        objectName: "chevron_icon"
        size: 14
        icon: Icons.chevron_right
        color: Theme.text_muted
        transformOrigin: Item.Center
        rotation: chevron.expanded ? 90 : 0
        Behavior on rotation  {
            HouseAnimation {
            }
        }
    }
}
