import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Orilo

// The busy indicator: a quarter circle turning once every 864 ms; still under reduced motion.
Item {
    id: root

    property real size: 14
    readonly property double tick: Theme.reduced_motion ? 0 : AnimationClock.time
    readonly property real angle: angle_at(tick)

    function angle_at(t: real): real {
        return (t / 2.4) % 360;
    }

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Layout.minimumWidth: size
    Layout.maximumWidth: size
    Layout.minimumHeight: size
    Layout.maximumHeight: size

    ClockUser {
        active: root.visible
    }

    Shape {
        id: arc

        anchors.fill: parent
        rotation: root.angle

        ShapePath {
            strokeColor: Theme.brand
            strokeWidth: 2.4
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            scale: Qt.size(root.size / 24, root.size / 24)

            PathSvg {
                path: "M12 3 A9 9 0 0 1 21 12"
            }
        }
    }
}
