import QtQuick
import QtQuick.Shapes
import Orilo

// The program's logo: a ring and its moon, one filled silhouette in a 64-unit square.
Shape {
    id: logo

    property real size: 32
    property color color: Theme.brand

    // Outer circle, the hole of the ring, the moon.
    readonly property string silhouette: "M8 34A22 22 0 1 0 52 34A22 22 0 1 0 8 34Z M18 34A12 12 0 1 1 42 34A12 12 0 1 1 18 34Z M45 12A7 7 0 1 0 59 12A7 7 0 1 0 45 12Z"

    width: size
    height: size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Orilo"

    ShapePath {
        fillColor: logo.color
        fillRule: ShapePath.OddEvenFill
        strokeWidth: -1
        strokeColor: "transparent"
        scale: Qt.size(logo.size / 64, logo.size / 64)

        PathSvg {
            path: logo.silhouette
        }
    }
}
