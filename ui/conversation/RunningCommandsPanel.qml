import QtQuick
import Orilo

// The card over the list that names the running commands, each with its Stop. At most five
// rows show at once; more scroll inside the card.
Item {
    id: panel

    property PaneFrame conversation_pane: null
    readonly property PaneFrame pane: conversation_pane
    readonly property int count: pane.command_count
    readonly property bool shown: pane.running_panel_open && count > 0
    readonly property int visible_rows: Math.min(count, 5)
    readonly property alias rows: rows

    height: 36 + 38 * visible_rows
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity  {
        NumberAnimation {
            duration: Theme.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: Theme.ease_out
        }
    }

    Item {
        anchors.fill: parent
        transform: Scale {
            origin.x: 20
            origin.y: panel.height
            xScale: card_scale.value
            yScale: card_scale.value
        }
        QtObject {
            id: card_scale
            property real value: panel.shown ? 1 : 0.94
            Behavior on value  {
                NumberAnimation {
                    duration: Theme.duration
                    easing.type: Easing.Bezier
                    easing.bezierCurve: Theme.ease_out
                }
            }
        }

        BoxShadow {
            corner_radius: 12
            offset_y: 8
            blur: 22
            card_width: panel.width
            card_height: panel.height
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.surface
            border.width: 1
            border.color: Theme.divider

            // Presses on the card stay on the card.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onWheel: wheel => wheel.accepted = true
            }
            Text {
                x: 6
                y: 6
                width: panel.width - 12
                height: 24
                text: qsTr("Running in this conversation")
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.text_muted
                font.pixelSize: 11
            }
            ListView {
                id: rows
                objectName: "running_rows"
                x: 0
                y: 32
                width: panel.width
                height: 38 * panel.visible_rows
                clip: true
                spacing: 2
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                model: panel.pane.running_commands
                // Qt 6.4's qmllint does not see this file's ids inside a delegate.
                delegate: RunningCommandRow {
                    required property string job_id
                    required property string label
                    // Qt 6.4's qmllint does not see this file's ids inside a delegate.
                    conversation_pane: panel.pane // qmllint disable unqualified
                    x: 6
                    // Qt 6.4's qmllint does not see this file's ids inside a delegate.
                    width: panel.width - 12 // qmllint disable unqualified
                    row_id: job_id
                    row_label: label
                }
            }
        }
    }
}
