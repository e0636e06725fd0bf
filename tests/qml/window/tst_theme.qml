import QtQuick
import QtTest
import Orilo

TestCase {
    name: "Theme"

    function cleanup() {
        harness.reset();
    }

    // name, dark value, light value
    function test_palette_data() {
        return [["brand", "#f43e01", "#f43e01"], ["accent", "#ffb27a", "#c23101"], ["background", "#1e2024", "#f3f3ee"], ["background_deep", "#1a1c20", "#ebebe3"], ["accent_button", "#e23a02", "#c23101"], ["accent_button_hover", "#f45212", "#a32a01"], ["danger", "#f08a80", "#a8182c"], ["text_muted", "#85867c", "#9a9a8c"], ["border", "#33373e", "#e4e4da"], ["border_strong", "#3d424a", "#cecebf"], ["divider", "#33373e", "#deded3"], ["text_secondary", "#b9b9aa", "#69695d"], ["olive", "#475c05", "#475c05"], ["olive_light", "#a9bf63", "#a9bf63"], ["white", "#ffffff", "#ffffff"], ["orange", "#f43e01", "#f43e01"], ["orange_dark", "#c23101", "#c23101"], ["orange_deeper", "#a32a01", "#a32a01"], ["peach", "#ffd1a3", "#ffd1a3"], ["shadow", "#90000000", "#33302b28"], ["sidebar_background", "#26292e", "#ebebe3"], ["accent_soft", "#4a2e20", "#ffe6cf"], ["success", "#a9bf63", "#475c05"], ["success_soft", "#34401c", "#e3ead0"], ["surface", "#2b2f35", "#fbfbf8"], ["track", "#353a41", "#ebebe3"], ["ink", "#26292e", "#26292e"], ["stone", "#9a9b92", "#9a9b92"], ["paper", "#ecebe4", "#ecebe4"], ["ink_alt", "#26292e", "#26292e"], ["text", "#f3f3ee", "#302b28"], ["surface_strong", "#3b4048", "#302b28"], ["text_on_strong", "#f3f3ee", "#f3f3ee"]].map(row => ({
                        "tag": row[0],
                        "name": row[0],
                        "dark": row[1],
                        "light": row[2]
                    }));
    }

    function test_palette(data) {
        compare(Theme.dark, false);
        verify(Qt.colorEqual(Theme[data.name], data.light), Theme[data.name] + " in light");
        MainWindow.theme.dark = true;
        compare(Theme.dark, true);
        verify(Qt.colorEqual(Theme[data.name], data.dark), Theme[data.name] + " in dark");
        MainWindow.theme.dark = false;
        verify(Qt.colorEqual(Theme[data.name], data.light), "light again");
    }

    function test_fixed_values() {
        compare(Theme.font, "Geist");
        compare(Theme.font_mono, "Geist Mono");
        compare([Theme.length_1, Theme.length_2, Theme.length_3, Theme.length_4, Theme.length_5], [8, 14, 12, 14, 11]);
    }

    // One name per value: the other names documents use are not Theme's.
    function test_no_other_names() {
        for (const name of ["caption", "muted", "card", "card_bg", "border_soft", "accent_strong", "primary_bg", "primary", "accent_deep", "primary_hover", "highlight", "inset", "window_bg", "code_bg", "code_text", "mono_font", "duration_base", "duration_normal", "radius_large"])
            compare(Theme[name], undefined, name);
    }

    function test_durations_follow_reduced_motion() {
        const durations = () => [Theme.duration, Theme.duration_fast, Theme.duration_slow];
        compare(durations(), [220, 140, 320]);
        MainWindow.theme.reduced_motion = true;
        compare(Theme.reduced_motion, true);
        compare(durations(), [0, 0, 0]);
        MainWindow.theme.reduced_motion = false;
        compare(durations(), [220, 140, 320]);
    }

    Text {
        id: sized

        text: "Conversations and projects"
        font.family: Theme.font
        font.pointSize: Theme.points(14)
    }

    Text {
        id: fourteen

        text: sized.text
        font.family: "Geist"
        font.pixelSize: 14
    }

    function test_points_helper_matches_pixels() {
        compare(sized.implicitWidth, fourteen.implicitWidth);
        compare(sized.implicitHeight, fourteen.implicitHeight);
    }
}
