import QtQuick
import Orilo

// The pill above the composer while background commands run: a pulsing dot, the count and a
// chevron; a click opens or closes the list of the commands.
Item {
    id: badge

    property PaneFrame conversation_pane: null
    readonly property PaneFrame pane: conversation_pane
    readonly property int count: pane.command_count
    readonly property bool panel_shown: pane.running_panel_open && count > 0
    readonly property double tick: Theme.reduced_motion ? 0 : AnimationClock.time
    readonly property alias count_text: count_text

    width: count_text.implicitWidth + 60
    height: 26
    opacity: count > 0 ? 1 : 0
    visible: opacity > 0
    Behavior on opacity  {
        NumberAnimation {
            duration: Theme.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: Theme.ease_out
        }
    }

    ClockUser {
        active: badge.visible && !Theme.reduced_motion
    }

    ButtonBase {
        id: button
        anchors.fill: parent
        press_scale: 0.95
        rest_scale: badge.count === 0 ? 0.85 : 1
        press_duration: Theme.duration
        Accessible.name: count_text.text
        onClicked: badge.pane.running_panel_open = !badge.pane.running_panel_open

        Rectangle {
            id: pill
            anchors.fill: parent
            radius: 13
            border.width: 1
            border.color: Theme.peach
            color: badge.panel_shown ? Theme.accent_soft : button.hovered ? Theme.border : Theme.surface
            Behavior on color  {
                ColorAnimation {
                    duration: Theme.duration_fast
                }
            }

            Rectangle {
                x: 12
                y: 9
                width: 8
                height: 8
                radius: 4
                color: Theme.brand
                opacity: Theme.reduced_motion ? 1 : 0.35 + 0.325 * (1 + Math.sin(badge.tick / 3 * Math.PI / 180))
            }
            Text {
                id: count_text
                objectName: "count_text"
                x: 28
                height: 26
                text: Counted.text(badge.count, "{n} command running")
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                color: Theme.text
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Icon {
                x: count_text.x + count_text.implicitWidth + 8
                y: 7
                size: 12
                icon: Icons.chevron_down
                color: Theme.text_secondary
                rotation: badge.panel_shown ? 180 : 0
                Behavior on rotation  {
                    NumberAnimation {
                        duration: Theme.duration_fast
                    }
                }
            }
        }
    }
}
