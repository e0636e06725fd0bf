import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Orilo

// A line icon: one stroked path in a 24-unit view box, scaled to `size`; the stroke stays
// `line_width` logical pixels at every size. Drawn once per look as an image (see the icon
// image provider), so it clips and redraws as every other item does.
Item {
    id: root

    property string icon: ""
    property color color: Theme.text
    property real size: 18
    property real line_width: 1.6

    readonly property real pixel_ratio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property int pixels: Math.max(1, Math.round(size * pixel_ratio))

    function hex(part: real): string {
        return ("0" + Math.round(part * 255).toString(16)).slice(-2);
    }

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Layout.minimumWidth: size
    Layout.maximumWidth: size
    Layout.minimumHeight: size
    Layout.maximumHeight: size

    Image {
        width: root.size
        height: root.size
        sourceSize.width: root.pixels
        sourceSize.height: root.pixels
        smooth: true
        source: root.icon === "" ? "" : "image://icon/" + root.pixels + "/" + (root.line_width * root.pixel_ratio) + "/" + root.hex(root.color.a) + root.hex(root.color.r) + root.hex(root.color.g) + root.hex(root.color.b) + "/" + encodeURIComponent(root.icon)
    }
}
