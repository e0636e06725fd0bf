pragma Singleton
import QtQuick
import Orilo

// The palette, fonts and durations of the screens. The core writes only the two switches, on
// MainWindow.theme; everything else follows from them.
QtObject {
    readonly property bool dark: MainWindow.theme.dark
    readonly property bool reduced_motion: MainWindow.theme.reduced_motion

    function pick(dark_value, light_value) {
        return dark ? dark_value : light_value;
    }

    readonly property color brand: "#f43e01"
    readonly property color accent: pick("#ffb27a", "#c23101")
    readonly property int duration: reduced_motion ? 0 : 220
    readonly property color background: pick("#1e2024", "#f3f3ee")
    readonly property color background_deep: pick("#1a1c20", "#ebebe3")
    readonly property color accent_button: pick("#e23a02", "#c23101")
    readonly property color accent_button_hover: pick("#f45212", "#a32a01")
    readonly property color danger: pick("#f08a80", "#a8182c")
    readonly property color text_muted: pick("#85867c", "#9a9a8c")
    readonly property int duration_fast: reduced_motion ? 0 : 140
    readonly property color border: pick("#33373e", "#e4e4da")
    readonly property color border_strong: pick("#3d424a", "#cecebf")
    readonly property color divider: pick("#33373e", "#deded3")
    readonly property string font_mono: "Geist Mono"
    readonly property color text_secondary: pick("#b9b9aa", "#69695d")
    readonly property color olive: "#475c05"
    readonly property color olive_light: "#a9bf63"
    readonly property color white: "#ffffff"
    readonly property color orange: "#f43e01"
    readonly property color orange_dark: "#c23101"
    readonly property color orange_deeper: "#a32a01"
    readonly property color peach: "#ffd1a3"
    readonly property real length_1: 8
    readonly property real length_2: 14
    readonly property string font: "Geist"
    readonly property color shadow: pick("#90000000", "#33302b28")
    readonly property color sidebar_background: pick("#26292e", "#ebebe3")
    readonly property int duration_slow: reduced_motion ? 0 : 320
    readonly property real length_3: 12
    readonly property color accent_soft: pick("#4a2e20", "#ffe6cf")
    readonly property color success: pick("#a9bf63", "#475c05")
    readonly property color success_soft: pick("#34401c", "#e3ead0")
    readonly property color surface: pick("#2b2f35", "#fbfbf8")
    readonly property color track: pick("#353a41", "#ebebe3")
    readonly property color ink: "#26292e"
    readonly property color stone: "#9a9b92"
    readonly property color paper: "#ecebe4"
    readonly property color ink_alt: "#26292e"
    readonly property color text: pick("#f3f3ee", "#302b28")
    readonly property real length_4: 14
    readonly property real length_5: 11
    readonly property color surface_strong: pick("#3b4048", "#302b28")
    readonly property color text_on_strong: pick("#f3f3ee", "#f3f3ee")
    // The same in both palettes: selected text (on `peach`), and removed and added lines.
    readonly property color selected_text: "#302b28"
    readonly property color diff_removed: "#ff8a6b"
    readonly property color diff_added: "#10e68d"
    // The marks that show characters of agent-supplied text that act unseen (ShownText): a
    // colour no text of the screens has, on the surfaces and on the dark `ink` boxes.
    readonly property color invisible_mark: pick("#d7a6ff", "#8b3fd1")
    readonly property color invisible_mark_on_ink: "#d7a6ff"

    // The house curves, as Easing.bezierCurve lists (cubic-bezier control points, then the end
    // point); linear is empty. HouseAnimation takes them as its curve.
    readonly property var ease_out: [0, 0, 0.58, 1, 1, 1]
    readonly property var ease_in_out: [0.42, 0, 0.58, 1, 1, 1]
    readonly property var ease_slide: [0.2, 0.8, 0.2, 1, 1, 1]
    readonly property var ease_out_cubic: [0.33, 1, 0.68, 1, 1, 1]
    readonly property var linear: []

    // The point size for a pixel size that may be fractional (Qt's pixelSize is a whole number):
    // font.pointSize: Theme.points(12.5). Qt 6.4 still lays the text out at a whole pixel size.
    function points(pixels) {
        return MainWindow.theme.font_points(pixels);
    }
}
