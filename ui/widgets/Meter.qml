import QtQuick
import Orilo

// A percentage bar: the fill follows `value` with a long easing after `delay` ms; its colour
// turns from success through brand to danger as the rounded value rises.
Item {
    id: root

    property real value: 0
    property bool revealed: true
    property int delay: 0

    readonly property real target: revealed ? Math.max(0, Math.min(100, value)) : 0
    property real shown: target
    // Halves round away from zero.
    readonly property int rounded: Math.sign(value) * Math.round(Math.abs(value))
    readonly property color fill_color: rounded >= 90 ? Theme.danger : rounded >= 70 ? Theme.brand : Theme.success

    implicitHeight: 8
    height: implicitHeight

    Behavior on shown  {
        SequentialAnimation {
            PauseAnimation {
                duration: root.delay
            }
            HouseAnimation {
                curve: Theme.ease_out_cubic
                duration: Theme.reduced_motion ? 0 : 1400
            }
        }
    }

    Rectangle {
        id: track

        anchors.fill: parent
        color: Theme.track
        radius: height / 2

        Rectangle {
            id: fill

            width: root.shown * root.width / 100
            height: parent.height
            radius: height / 2
            color: root.fill_color

            Behavior on color  {
                ColorAnimation {
                    duration: Theme.duration
                }
            }
        }
    }
}
