import QtQuick
import Orilo

// The blurred drop shadow of a rounded card, drawn from pre-blurred images of the shadow image
// provider (effects do not render on the software scene graph). Put it where the card is, with
// the card's size; it moves itself by the offset. A large card gets a nine-patch whose middle
// pixel stretches, a small one its own exact image. A new blur or colour cross-fades from the
// old image to the new one over fade_duration (at once when 0), so blur and colour are set,
// never animated.
Item {
    id: shadow

    property real corner_radius: 0
    property real blur: 0
    property real offset_x: 0
    property real offset_y: 0
    property color shadow_color: Theme.shadow
    property real card_width: 0
    property real card_height: 0
    property int fade_duration: 0

    component Layer: BorderImage {
        property int blur: 0
        property color colour: "transparent"
        property real corner_radius: 0
        property real card_width: 0
        property real card_height: 0

        readonly property int margin: Math.ceil(1.5 * blur)
        readonly property int radius: Math.max(0, Math.round(corner_radius))
        readonly property int nine_patch_side: 2 * (radius + margin) + 1
        readonly property int rect_width: Math.max(1, Math.round(card_width))
        readonly property int rect_height: Math.max(1, Math.round(card_height))
        readonly property bool stretch_x: rect_width > nine_patch_side
        readonly property bool stretch_y: rect_height > nine_patch_side
        readonly property bool has_image: colour.a > 0 && card_width > 0 && card_height > 0

        function hex(value: real): string {
            return ("0" + Math.round(Math.min(Math.max(value, 0), 1) * 255).toString(16)).slice(-2);
        }

        visible: has_image && opacity > 0
        x: -margin
        y: -margin
        width: card_width + 2 * margin
        height: card_height + 2 * margin
        source: has_image ? "image://shadow/" + radius + "/" + blur + "/" + hex(colour.a) + hex(colour.r) + hex(colour.g) + hex(colour.b) + "/" + Math.min(rect_width, nine_patch_side) + "x" + Math.min(rect_height, nine_patch_side) : ""
        border.left: stretch_x ? radius + 2 * margin : 0
        border.right: border.left
        border.top: stretch_y ? radius + 2 * margin : 0
        border.bottom: border.top
        horizontalTileMode: BorderImage.Stretch
        verticalTileMode: BorderImage.Stretch
        smooth: true
    }

    function show_look() {
        const blur_now = Math.max(0, Math.round(shadow.blur));
        const colour_now = shadow.shadow_color;
        if (current.blur === blur_now && Qt.colorEqual(current.colour, colour_now))
            return;
        const showing = current.visible || previous.visible;
        fade.stop();
        if (fade_duration > 0 && fade.allowed && showing) {
            // The look that shows most stays beneath while the new one fades in.
            if (current.opacity >= previous.opacity) {
                previous.blur = current.blur;
                previous.colour = current.colour;
                previous.opacity = current.opacity;
            }
            current.opacity = 0;
            current.blur = blur_now;
            current.colour = colour_now;
            fade.start();
        } else {
            previous.opacity = 0;
            previous.colour = "transparent";
            current.blur = blur_now;
            current.colour = colour_now;
            current.opacity = 1;
        }
    }

    x: offset_x
    y: offset_y
    width: card_width
    height: card_height
    onBlurChanged: show_look()
    onShadow_colorChanged: show_look()
    Component.onCompleted: {
        show_look();
        fade.allowed = true;
    }

    Layer {
        id: previous

        objectName: "box_shadow_previous"
        opacity: 0
        corner_radius: shadow.corner_radius
        card_width: shadow.card_width
        card_height: shadow.card_height
    }

    Layer {
        id: current

        objectName: "box_shadow_current"
        opacity: 0
        corner_radius: shadow.corner_radius
        card_width: shadow.card_width
        card_height: shadow.card_height
    }

    ParallelAnimation {
        id: fade

        // Off while the first look is set: a shadow appears with its card, without a fade.
        property bool allowed: false

        // Lets the old image go.
        onFinished: previous.colour = "transparent"

        NumberAnimation {
            target: current
            property: "opacity"
            to: 1
            duration: shadow.fade_duration
        }

        NumberAnimation {
            target: previous
            property: "opacity"
            to: 0
            duration: shadow.fade_duration
        }
    }
}
