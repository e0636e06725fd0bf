import QtQuick
import Orilo

// The blurred shadow under a rounded card (corner radius 14), drawn from a
// pre-blurred image: effects do not render on the software backend.
// "highlight": blur 6 under the 95 x 28 view switch highlight (exact image);
// "card": blur 30 under a card of any size (nine-patch).
BorderImage {
    property string shape: "card"
    property real card_width: 0
    property real card_height: 0
    property real offset_y: 0

    readonly property int blur: shape === "card" ? 30 : 6
    readonly property int margin: Math.ceil(1.5 * blur)
    readonly property int corner: shape === "card" ? margin + 14 : 0

    x: -margin
    y: offset_y - margin
    width: card_width + 2 * margin
    height: card_height + 2 * margin
    source: "images/shadow-" + shape + "-" + (Theme.dark ? "dark" : "light") + ".png"
    border.left: corner
    border.right: corner
    border.top: corner
    border.bottom: corner
    horizontalTileMode: BorderImage.Stretch
    verticalTileMode: BorderImage.Stretch
    smooth: true
}
