import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Orilo

// A line icon: one stroked path in a 24-unit view box, scaled to `size`; the stroke stays
// `line_width` logical pixels at every size.
Shape {
    id: root

    property string icon: ""
    property color color: Theme.text
    property real size: 18
    property real line_width: 1.6

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Layout.minimumWidth: size
    Layout.maximumWidth: size
    Layout.minimumHeight: size
    Layout.maximumHeight: size

    ShapePath {
        strokeColor: root.color
        strokeWidth: root.line_width
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        scale: Qt.size(root.size / 24, root.size / 24)

        PathSvg {
            path: root.icon
        }
    }
}
