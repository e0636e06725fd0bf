import QtQuick
import QtTest
import Orilo

TestCase {
    id: test

    name: "ContinuousAnimations"
    when: windowShown
    visible: true
    width: 300
    height: 200

    Component {
        id: spinner_component

        Spinner {
        }
    }

    Component {
        id: logo_component

        AnimatedLogo {
            width: 220
            size: 58
        }
    }

    function cleanup() {
        harness.reset();
    }

    function degrees(angle) {
        return angle * Math.PI / 180;
    }

    function test_spinner_angle_at_given_times_data() {
        return [{
                "tag": "0 ms",
                "time": 0,
                "angle": 0
            }, {
                "tag": "216 ms",
                "time": 216,
                "angle": 90
            }, {
                "tag": "432 ms",
                "time": 432,
                "angle": 180
            }, {
                "tag": "864 ms, one turn",
                "time": 864,
                "angle": 0
            }, {
                "tag": "1080 ms",
                "time": 1080,
                "angle": 90
            }];
    }

    function test_spinner_angle_at_given_times(data) {
        const spinner = createTemporaryObject(spinner_component, test);
        AnimationClock.time = data.time;
        fuzzyCompare(spinner.angle, data.angle, 1e-6);
        fuzzyCompare(spinner.children[0].rotation, data.angle, 1e-6);
    }

    function test_spinner_stands_still_under_reduced_motion() {
        const spinner = createTemporaryObject(spinner_component, test);
        MainWindow.theme.reduced_motion = true;
        AnimationClock.time = 432;
        compare(spinner.tick, 0);
        compare(spinner.children[0].rotation, 0);
    }

    function parts(logo) {
        const box = logo.children[0];
        let rocking = null;
        const waves = [];
        for (let i = 0; i < box.children.length; ++i) {
            const child = box.children[i];
            if (child.offset !== undefined)
                waves.push(child);
            else if (child.rotation !== undefined && child.width === logo.size)
                rocking = child;
        }
        waves.sort((a, b) => a.index - b.index);
        return {
            "box": box,
            "rocking": rocking,
            "waves": waves
        };
    }

    function test_animated_logo_at_given_times_data() {
        return [0, 1170, 2340, 5000, 9360].map(t => ({
                        "tag": t + " ms",
                        "time": t
                    }));
    }

    function test_animated_logo_at_given_times(data) {
        const logo = createTemporaryObject(logo_component, test);
        AnimationClock.time = data.time;
        const t = data.time;
        const p = parts(logo);
        fuzzyCompare(p.rocking.rotation, 2 * Math.sin(degrees(t / 26)), 1e-6);
        fuzzyCompare(p.rocking.y, 4 + 2.5 * Math.sin(degrees(t / 18)), 1e-6);
        compare(p.rocking.x, (220 - 58) / 2);
        fuzzyCompare(p.waves[0].offset, (t / 60) % 40, 1e-6);
        fuzzyCompare(p.waves[1].offset, (t / 90) % 40, 1e-6);
        compare(logo.height, 58 + 30);
    }

    function test_wave_offsets_stay_in_range() {
        const logo = createTemporaryObject(logo_component, test);
        fuzzyCompare(logo.wave_offset_at(2399, 60), 39.983333, 1e-4);
        fuzzyCompare(logo.wave_offset_at(2400, 60), 0, 1e-9);
        fuzzyCompare(logo.wave_offset_at(-60, 60), 39, 1e-9);
    }

    function test_animated_logo_under_reduced_motion() {
        const logo = createTemporaryObject(logo_component, test);
        MainWindow.theme.reduced_motion = true;
        AnimationClock.time = 2340;
        const p = parts(logo);
        compare(p.rocking.rotation, 0);
        compare(p.rocking.y, 4);
        compare(p.rocking.x, 81);
        compare([p.waves[0].y, p.waves[1].y], [58 + 12, 58 + 18]);
        compare([p.waves[0].offset, p.waves[1].offset], [0, 0]);
        compare([p.waves[0].opacity, p.waves[1].opacity], [0.85, 1]);
        verify(p.box.clip);
        compare(p.box.height, 88);
    }

    function test_clock_runs_only_for_a_shown_consumer() {
        compare(AnimationClock.holders, 0);
        verify(!AnimationClock.running);
        const spinner = createTemporaryObject(spinner_component, test);
        const logo = createTemporaryObject(logo_component, test);
        compare(AnimationClock.holders, 2);
        verify(AnimationClock.running);
        spinner.visible = false;
        logo.visible = false;
        compare(AnimationClock.holders, 0);
        verify(!AnimationClock.running, "hidden consumers need no frames");
        logo.visible = true;
        verify(AnimationClock.running);
        MainWindow.theme.reduced_motion = true;
        verify(!AnimationClock.running, "no frames under reduced motion");
        MainWindow.theme.reduced_motion = false;
        verify(AnimationClock.running);

        // The clock moves on its own while it runs.
        const before = AnimationClock.time;
        tryVerify(() => AnimationClock.time > before + 50, 2000);
        logo.destroy();
        tryCompare(AnimationClock, "holders", 0);
        verify(!AnimationClock.running);
    }

    function test_clock_resumes_at_the_current_time() {
        const spinner = createTemporaryObject(spinner_component, test);
        MainWindow.theme.reduced_motion = true;
        const paused_at = AnimationClock.time;
        wait(300);
        MainWindow.theme.reduced_motion = false;
        tryVerify(() => AnimationClock.time >= paused_at + 300, 2000, "not from where it stopped");
        verify(spinner.tick === AnimationClock.time);
    }
}
