import QtQuick
import Orilo

// The board's 22 px icon button: a rounded square filled with the track colour while
// hovered, its icon in the hover colour, shrinking to 0.85 while pressed.
ButtonBase {
    id: button

    property string icon_path: ""
    property real icon_size: 15
    property real line_width: 1.6
    property color rest_color: Theme.text_secondary
    property color hover_color: Theme.accent
    // Whether the fill fades in and out rather than switching at once.
    property bool fade_fill: true
    property string label: ""
    // The board's plus buttons are rounder than the buttons on a card.
    property real corner_radius: 7

    width: 22
    height: 22
    implicitWidth: 22
    implicitHeight: 22
    press_scale: 0.85
    press_curve: Theme.linear
    Accessible.name: label

    Rectangle {
        objectName: "button_body"
        width: 22
        height: 22
        radius: button.corner_radius
        color: button.hovered ? Theme.track : "transparent"
        Behavior on color  {
            enabled: button.fade_fill
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }

        Icon {
            x: (22 - button.icon_size) / 2
            y: (22 - button.icon_size) / 2
            icon: button.icon_path
            size: button.icon_size
            line_width: button.line_width
            color: button.hovered ? button.hover_color : button.rest_color
        }
    }
}
