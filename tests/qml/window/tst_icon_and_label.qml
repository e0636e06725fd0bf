import QtQuick
import QtQuick.Layouts
import QtTest
import Orilo

TestCase {
    id: test

    name: "IconAndSectionLabel"
    when: windowShown
    visible: true
    width: 200
    height: 200

    Component {
        id: icon_on_white

        Rectangle {
            property alias icon: icon
            property string path: ""
            property real size: 18
            property real line: 1.6

            width: size
            height: size
            color: "white"

            Icon {
                id: icon

                icon: parent.path
                size: parent.size
                line_width: parent.line
                color: "black"
            }
        }
    }

    // Rows of the column at x whose pixel is darker than mid grey.
    function stroke_rows(image, x, height) {
        let rows = 0;
        for (let y = 0; y < height; ++y) {
            if (image.red(x, y) < 128)
                rows += 1;
        }
        return rows;
    }

    function test_stroke_width_stays_in_logical_pixels_data() {
        return [{
                "tag": "12 px, line 2",
                "size": 12,
                "line": 2
            }, {
                "tag": "34 px, line 2",
                "size": 34,
                "line": 2
            }, {
                "tag": "12 px, line 4",
                "size": 12,
                "line": 4
            }, {
                "tag": "34 px, line 4",
                "size": 34,
                "line": 4
            }];
    }

    function test_stroke_width_stays_in_logical_pixels(data) {
        // A level line through the middle of the view box.
        const box = createTemporaryObject(icon_on_white, test, {
                "path": "M2 12h20",
                "size": data.size,
                "line": data.line
            });
        waitForRendering(box);
        const image = grabImage(box);
        compare(image.width, data.size);
        compare(stroke_rows(image, Math.floor(data.size / 2), data.size), data.line);
        // The path scales with the icon: 20 of 24 units long, plus the round caps.
        let columns = 0;
        for (let x = 0; x < data.size; ++x) {
            if (image.red(x, Math.floor(data.size / 2)) < 128)
                columns += 1;
        }
        verify(Math.abs(columns - Math.min(data.size, data.size * 20 / 24 + data.line)) <= 1.5, columns + " columns");
    }

    function test_empty_icon_draws_nothing_but_keeps_its_size() {
        const box = createTemporaryObject(icon_on_white, test);
        compare(box.icon.width, 18);
        compare(box.icon.height, 18);
        compare(box.icon.Layout.minimumWidth, 18);
        compare(box.icon.Layout.maximumHeight, 18);
        waitForRendering(box);
        const image = grabImage(box);
        for (let y = 0; y < 18; ++y)
            for (let x = 0; x < 18; ++x)
                verify(image.red(x, y) > 250, "pixel " + x + "," + y + " is white");
    }

    Icon {
        id: plain_icon
    }

    SectionLabel {
        id: label

        text: "PROJECTS"
    }

    function test_defaults_follow_the_theme() {
        compare(plain_icon.size, 18);
        compare(plain_icon.line_width, 1.6);
        verify(Qt.colorEqual(plain_icon.color, "#302b28"));
        verify(Qt.colorEqual(label.color, "#69695d"));
        MainWindow.theme.dark = true;
        verify(Qt.colorEqual(plain_icon.color, "#f3f3ee"), "recoloured at once");
        verify(Qt.colorEqual(label.color, "#b9b9aa"));
        harness.reset();
    }

    function test_section_label_style() {
        compare(label.font.family, "Geist Mono");
        compare(label.font.weight, Font.Medium);
        fuzzyCompare(label.font.letterSpacing, 1.2, 1 / 64); // Qt keeps 1/64 px steps
        compare(label.textFormat, Text.PlainText);
        verify(Math.abs(label.font.pointSize - Theme.points(10.5)) < 1e-9);
    }
}
