import QtQuick
import Orilo

// The ring around the control the keyboard has moved the focus to, drawn over everything,
// popups included. It only shows where the focus is; it takes no input and nothing reads it.
Rectangle {
    id: mark

    // The control's seen bounds in window coordinates, empty while there is none to mark.
    property rect target: Qt.rect(0, 0, 0, 0)
    property bool shown: false

    readonly property real gap: 2

    x: target.x - gap - border.width
    y: target.y - gap - border.width
    width: target.width + 2 * (gap + border.width)
    height: target.height + 2 * (gap + border.width)
    radius: Math.min(target.height / 2, 9) + gap + border.width
    visible: shown && target.width > 0 && target.height > 0
    color: "transparent"
    border.width: 2
    border.color: Theme.brand
}
