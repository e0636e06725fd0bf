import QtQuick

// A dragged card as it is drawn, over the whole window: the card itself stays in the board's
// scrolled content, which clips at the board's edges, so without it the card would vanish over
// the sidebar until dropped. The card keeps the pointer; this only shows it.
ShaderEffectSource {
    id: image

    property Item card: null
    // Room for the card's shadow and its tilt.
    readonly property real margin: 40

    objectName: "dragged_card_image"
    sourceItem: card
    hideSource: true
    live: true
    sourceRect: Qt.rect(-margin, -margin, card.width + 2 * margin, card.height + 2 * margin)
    width: sourceRect.width
    height: sourceRect.height
    z: 1000000

    // Called as the card moves, the board scrolls or the image is made.
    function follow() {
        const at = card.mapToItem(parent, -margin, -margin);
        x = at.x;
        y = at.y;
    }
    Component.onCompleted: follow()
}
