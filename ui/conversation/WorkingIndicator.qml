import QtQuick
import Orilo

// "Orilo is working" led by three dots that rise and fade in a travelling wave.
Item {
    id: indicator

    readonly property double tick: Theme.reduced_motion ? 0 : AnimationClock.time

    height: 22
    implicitWidth: 38 + 26 + 10 + label.implicitWidth
    implicitHeight: 22

    ClockUser {
        active: indicator.visible && !Theme.reduced_motion
    }

    Item {
        x: 38
        width: 26
        height: 22

        Repeater {
            model: 3
            // Qt 6.4's qmllint does not see this file's ids inside a delegate.
            delegate: WorkingDot {
                required property int index
                dot_index: index
                // Qt 6.4's qmllint does not see this file's ids inside a delegate.
                tick: indicator.tick // qmllint disable unqualified
                x: index * 10
            }
        }
    }

    Text {
        id: label
        x: 38 + 26 + 10
        width: Math.max(0, indicator.width - x)
        height: 22
        text: qsTr("Orilo is working")
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: Theme.text_secondary
        font.pointSize: Theme.points(12.5)
    }
}
