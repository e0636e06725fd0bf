import QtQuick
import Orilo

// The program's logo in a 64-unit square: a ring and its moon. Drawn as rounded rectangles,
// which every scene graph backend clips and repaints as any item, unlike a shape's path.
Item {
    id: logo

    property real size: 32
    property color color: Theme.brand

    readonly property real unit: size / 64

    width: size
    height: size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Orilo"

    // The ring: radius 22 around (30, 34), its hole radius 12.
    Rectangle {
        x: 8 * logo.unit
        y: 12 * logo.unit
        width: 44 * logo.unit
        height: width
        radius: width / 2
        color: "transparent"
        border.color: logo.color
        border.width: 10 * logo.unit
    }
    // The moon: radius 7 around (52, 12).
    Rectangle {
        x: 45 * logo.unit
        y: 5 * logo.unit
        width: 14 * logo.unit
        height: width
        radius: width / 2
        color: logo.color
    }
}
