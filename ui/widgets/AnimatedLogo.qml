pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Orilo

// The large logo of the welcome and sign-in pages: it rocks and bobs over two drifting waves,
// all functions of the shared clock; under reduced motion it stands level at y 4.
Item {
    id: root

    property real size: 64
    readonly property double tick: Theme.reduced_motion ? 0 : AnimationClock.time
    readonly property real tilt: tilt_at(tick)
    readonly property real bob: bob_at(tick)

    // 16 quadratic segments of 20 units from (0, 7), alternately up and down: 320 units, of
    // which the 280-unit view box shows any 40-unit shift.
    readonly property string wave_path: {
        let path = "M0 7";
        for (let k = 0; k < 16; ++k)
            path += " Q" + (20 * k + 10) + " " + (k % 2 === 0 ? 1 : 13) + " " + (20 * k + 20) + " 7";
        return path;
    }

    function tilt_at(t: real): real {
        return 2 * Math.sin(t / 26 * Math.PI / 180);
    }

    function bob_at(t: real): real {
        return 4 + 2.5 * Math.sin(t / 18 * Math.PI / 180);
    }

    function wave_offset_at(t: real, divisor: real): real {
        const rest = (t / divisor) % 40;
        return rest < 0 ? rest + 40 : rest;
    }

    implicitHeight: size + 30
    height: implicitHeight

    ClockUser {
        active: root.visible
    }

    Item {
        id: clip_box

        width: root.width
        height: root.size + 30
        clip: true

        Item {
            id: rocking

            x: (root.width - root.size) / 2
            y: root.bob
            width: root.size
            height: root.size
            rotation: root.tilt

            Logo {
                size: root.size
            }
        }

        Repeater {
            model: 2

            Item {
                id: wave

                required property int index
                readonly property real offset: root.wave_offset_at(root.tick, index === 0 ? 60 : 90)
                // The view box is scaled uniformly into the element and centred.
                readonly property real view_scale: Math.min(width / 280, 1)

                x: 0
                y: root.size + 12 + 6 * index
                width: root.width
                height: 14
                opacity: index === 0 ? 0.85 : 1

                Shape {
                    x: -wave.offset * wave.view_scale + (wave.width - 280 * wave.view_scale) / 2
                    y: (14 - 14 * wave.view_scale) / 2
                    width: 320 * wave.view_scale
                    height: 14 * wave.view_scale

                    ShapePath {
                        strokeColor: wave.index === 0 ? Theme.brand : Theme.peach
                        strokeWidth: 2
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        scale: Qt.size(wave.view_scale, wave.view_scale)

                        PathSvg {
                            path: root.wave_path
                        }
                    }
                }
            }
        }
    }
}
