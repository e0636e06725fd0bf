import QtQuick
import Orilo

// The agent's thinking: a header line ("Thinking..." with a turning sparkle while it streams,
// "Thought" after) that folds the thinking text out under it and back in.
Item {
    id: block

    property ItemRow row: null
    property EntryState message_entry: null
    // Kept in the row's state, so it survives the list dropping and rebuilding this element.
    property bool expanded: message_entry ? message_entry.state("expanded", false) : false

    readonly property bool streaming: row ? row.streaming : false
    readonly property bool turning: streaming && !Theme.reduced_motion

    height: implicitHeight
    implicitHeight: header.height + (thinking_text.active ? 6 + thinking_text.height : 0)

    function toggle() {
        const now = !expanded;
        expanded = now;
        if (message_entry)
            message_entry.set_state("expanded", now);
    }

    ClockUser {
        active: block.turning && block.visible
    }

    FrameGate {
        id: thought

        source: block.row ? block.row.text : ""
        live: block.streaming
    }

    Item {
        id: header

        objectName: "header"
        x: 38
        width: block.width - 38
        height: Math.max(14, label.implicitHeight)
        // The header folds the text out and in: a button named by its label.
        Accessible.role: Accessible.Button
        Accessible.name: label.text
        Accessible.onPressAction: block.toggle()

        Row {
            height: header.height
            spacing: 6

            Item {
                objectName: "sparkle"
                width: 14
                height: 14
                y: (header.height - 14) / 2
                rotation: block.turning ? AnimationClock.time / 8 : 0

                Icon {
                    size: 14
                    icon: Icons.sparkle
                    color: Theme.accent
                }
            }
            Text {
                id: label

                objectName: "label"
                height: header.height
                text: block.streaming ? qsTr("Thinking...") : qsTr("Thought")
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.font
                font.pointSize: Theme.points(12.5)
                color: Theme.text_secondary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item {
                objectName: "chevron"
                width: 12
                height: 12
                y: (header.height - 12) / 2
                rotation: block.expanded ? 90 : 0

                Behavior on rotation  {
                    NumberAnimation {
                        duration: Theme.duration_fast
                    }
                }

                Icon {
                    size: 12
                    icon: Icons.chevron_right
                    color: Theme.text_muted
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: block.toggle()
        }
    }

    Loader {
        id: thinking_text

        objectName: "thinking_text"
        x: 38
        y: header.height + 6
        width: block.width - 38
        active: block.expanded
        // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
        // qmllint disable unqualified
        sourceComponent: ThinkingText {
            width: block.width - 38
            text: thought.value
        }
        // qmllint enable unqualified
    }
}
