import QtQuick
import Orilo

// One entry of the sidebar's row menu: an icon and a label on a rounded hover fill. A danger
// entry turns its icon and label to the danger colour under the pointer; a disabled one is
// dimmed and inert.
ButtonBase {
    id: entry

    property string label: ""
    property string icon_path: ""
    property bool danger: false
    // The pointer is over the entry (a disabled entry reports no hover).
    readonly property bool lit: hovered && enabled

    width: 228
    height: 32
    press_scale: 1
    opacity: enabled ? 1 : 0.45

    Accessible.name: label

    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: 7
        readonly property color hover_color: entry.danger ? Theme.accent_soft : Theme.border
        color: entry.lit ? hover_color : Qt.alpha(hover_color, 0)
        Behavior on color  {
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }
    }
    Icon {
        objectName: "icon"
        x: 10
        y: 8.5
        size: 15
        icon: entry.icon_path
        color: entry.lit && entry.danger ? Theme.danger : Theme.text_secondary
    }
    Text {
        objectName: "label"
        x: 35
        width: entry.width - 45
        height: 32
        text: entry.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 13
        color: entry.lit && entry.danger ? Theme.danger : Theme.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
