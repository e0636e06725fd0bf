import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "BoxShadow"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Component {
        id: shadow_component

        BoxShadow {
        }
    }

    // The shadow on white, with room for its blur, and beside it what the provider makes for
    // the whole card at once.
    Component {
        id: compared_component

        Rectangle {
            property alias shadow: drawn

            readonly property int margin: Math.ceil(1.5 * drawn.blur)

            color: "white"
            width: drawn.card_width + 2 * margin
            height: drawn.card_height + 2 * margin

            BoxShadow {
                id: drawn

                x: parent.margin
                y: parent.margin
            }
        }
    }

    Component {
        id: exact_component

        Rectangle {
            property alias source: exact.source

            color: "white"
            width: exact.implicitWidth
            height: exact.implicitHeight

            Image {
                id: exact
            }
        }
    }

    function cleanup() {
        harness.reset();
    }

    function layers(shadow) {
        return {
            "current": findChild(shadow, "box_shadow_current"),
            "previous": findChild(shadow, "box_shadow_previous")
        };
    }

    function test_geometry_and_image_data() {
        // side: the nine-patch's rectangle, 2 * (radius + margin) + 1
        return [{
                "tag": "view switch highlight: wide, low",
                "radius": 14,
                "blur": 6,
                "offset": 1,
                "w": 95,
                "h": 28,
                "margin": 9,
                "rect": [47, 28],
                "border": [32, 0]
            }, {
                "tag": "prompt",
                "radius": 12,
                "blur": 18,
                "offset": 6,
                "w": 400,
                "h": 180,
                "margin": 27,
                "rect": [79, 79],
                "border": [66, 66]
            }, {
                "tag": "new conversation card",
                "radius": 20,
                "blur": 40,
                "offset": 18,
                "w": 560,
                "h": 420,
                "margin": 60,
                "rect": [161, 161],
                "border": [140, 140]
            }, {
                "tag": "switch knob: small, exact",
                "radius": 8,
                "blur": 3,
                "offset": 0,
                "w": 16,
                "h": 16,
                "margin": 5,
                "rect": [16, 16],
                "border": [0, 0]
            }, {
                "tag": "board card, short and lifted",
                "radius": 11,
                "blur": 28,
                "offset": 14,
                "w": 240,
                "h": 96.4,
                "margin": 42,
                "rect": [107, 96],
                "border": [95, 0]
            }, {
                "tag": "no blur",
                "radius": 10,
                "blur": 0,
                "offset": 8,
                "w": 240,
                "h": 300,
                "margin": 0,
                "rect": [21, 21],
                "border": [10, 10]
            }];
    }

    function test_geometry_and_image(data) {
        const shadow = createTemporaryObject(shadow_component, test, {
                "corner_radius": data.radius,
                "blur": data.blur,
                "offset_y": data.offset,
                "card_width": data.w,
                "card_height": data.h
            });
        const layer = layers(shadow).current;
        compare(shadow.y, data.offset);
        compare(layer.x, -data.margin);
        compare(layer.y, -data.margin);
        compare(layer.width, data.w + 2 * data.margin);
        compare(layer.height, data.h + 2 * data.margin);
        compare(layer.status, BorderImage.Ready);
        compare(layer.sourceSize.width, data.rect[0] + 2 * data.margin);
        compare(layer.sourceSize.height, data.rect[1] + 2 * data.margin);
        compare(layer.border.left, data.border[0]);
        compare(layer.border.right, data.border[0]);
        compare(layer.border.top, data.border[1]);
        compare(layer.border.bottom, data.border[1]);
        verify(!layers(shadow).previous.visible);
    }

    function test_nine_patch_draws_the_whole_card_shadow_data() {
        return [{
                "tag": "dark card",
                "radius": 12,
                "blur": 18,
                "w": 300,
                "h": 200,
                "colour": "#90000000",
                "hex": "90000000"
            }, {
                "tag": "orange glow, wide and low",
                "radius": 11,
                "blur": 22,
                "w": 240,
                "h": 60,
                "colour": "#66f43e01",
                "hex": "66f43e01"
            }];
    }

    function test_nine_patch_draws_the_whole_card_shadow(data) {
        const drawn = createTemporaryObject(compared_component, test);
        drawn.shadow.corner_radius = data.radius;
        drawn.shadow.blur = data.blur;
        drawn.shadow.shadow_color = data.colour;
        drawn.shadow.card_width = data.w;
        drawn.shadow.card_height = data.h;
        const exact = createTemporaryObject(exact_component, test, {
                "y": drawn.height,
                "source": "image://shadow/" + data.radius + "/" + data.blur + "/" + data.hex + "/" + data.w + "x" + data.h
            });
        compare(exact.width, drawn.width);
        compare(exact.height, drawn.height);
        waitForRendering(drawn);
        const a = grabImage(drawn);
        const b = grabImage(exact);
        let worst = 0;
        for (let y = 0; y < drawn.height; y += 3)
            for (let x = 0; x < drawn.width; x += 3)
                for (const channel of ["red", "green", "blue"])
                    worst = Math.max(worst, Math.abs(a[channel](x, y) - b[channel](x, y)));
        verify(worst <= 2, "largest difference " + worst);
        // And it is a shadow: dark in the middle, white at the edge.
        verify(a.blue(drawn.width / 2, drawn.height / 2) < 200);
        compare(a.red(0, drawn.height / 2), 255);
    }

    function test_new_look_at_once_without_fade_duration() {
        const shadow = createTemporaryObject(shadow_component, test, {
                "corner_radius": 16,
                "blur": 10,
                "card_width": 300,
                "card_height": 100
            });
        const parts = layers(shadow);
        shadow.blur = 22;
        compare(parts.current.blur, 22);
        compare(parts.current.opacity, 1);
        verify(!parts.previous.visible);
        shadow.shadow_color = "#66f43e01";
        verify(Qt.colorEqual(parts.current.colour, "#66f43e01"));
        verify(!parts.previous.visible);
    }

    function test_new_blur_or_colour_cross_fades_data() {
        return [{
                "tag": "blur",
                "change": {
                    "blur": 22
                },
                "blur": 22,
                "colour": "#90000000"
            }, {
                "tag": "colour",
                "change": {
                    "shadow_color": "#99a9bf63"
                },
                "blur": 10,
                "colour": "#99a9bf63"
            }];
    }

    function test_new_blur_or_colour_cross_fades(data) {
        const shadow = createTemporaryObject(shadow_component, test, {
                "corner_radius": 16,
                "blur": 10,
                "shadow_color": "#90000000",
                "card_width": 300,
                "card_height": 100,
                "fade_duration": 200
            });
        const parts = layers(shadow);
        compare(parts.current.opacity, 1);
        for (const name in data.change)
            shadow[name] = data.change[name];
        // The old look is kept beneath while the new one fades in.
        verify(parts.previous.visible);
        compare(parts.previous.blur, 10);
        verify(Qt.colorEqual(parts.previous.colour, "#90000000"));
        compare(parts.previous.status, BorderImage.Ready);
        compare(parts.current.blur, data.blur);
        verify(Qt.colorEqual(parts.current.colour, data.colour));
        compare(parts.current.status, BorderImage.Ready);
        verify(parts.current.opacity < 1);
        tryCompare(parts.previous, "visible", false);
        compare(parts.current.opacity, 1);
    }

    function test_change_during_a_fade_keeps_what_shows_most() {
        const shadow = createTemporaryObject(shadow_component, test, {
                "corner_radius": 11,
                "blur": 6,
                "card_width": 240,
                "card_height": 120,
                "fade_duration": 200
            });
        const parts = layers(shadow);
        shadow.blur = 14;
        shadow.blur = 28;
        compare(parts.previous.blur, 6);
        compare(parts.current.blur, 28);
        tryCompare(parts.previous, "visible", false);
        compare(parts.current.opacity, 1);
    }

    function test_nothing_is_drawn_or_made_data() {
        return [{
                "tag": "transparent colour",
                "colour": "transparent",
                "w": 300,
                "h": 100
            }, {
                "tag": "zero alpha",
                "colour": "#00000000",
                "w": 300,
                "h": 100
            }, {
                "tag": "no width",
                "colour": "#90000000",
                "w": 0,
                "h": 100
            }, {
                "tag": "no height",
                "colour": "#90000000",
                "w": 300,
                "h": 0
            }];
    }

    function test_nothing_is_drawn_or_made(data) {
        const shadow = createTemporaryObject(shadow_component, test, {
                "corner_radius": 12,
                "blur": 18,
                "shadow_color": data.colour,
                "card_width": data.w,
                "card_height": data.h,
                "fade_duration": 200
            });
        const parts = layers(shadow);
        verify(!parts.current.visible);
        compare(parts.current.source.toString(), "");
        verify(!parts.previous.visible);
    }

    function test_follows_the_theme_colour() {
        const shadow = createTemporaryObject(shadow_component, test, {
                "corner_radius": 14,
                "blur": 30,
                "card_width": 300,
                "card_height": 90
            });
        const layer = layers(shadow).current;
        MainWindow.theme.dark = true;
        verify(Qt.colorEqual(layer.colour, "#90000000"));
        verify(layer.source.toString().indexOf("/90000000/") > 0);
        MainWindow.theme.dark = false;
        verify(Qt.colorEqual(layer.colour, "#33302b28"));
        verify(layer.source.toString().indexOf("/33302b28/") > 0);
        compare(layer.status, BorderImage.Ready);
    }
}
