/*
 * Runs one measured start-up in its own process, either of a bare QML window or of the whole
 * program. Both ways attach a FrameMeter before the window is shown and hand it to the same chain
 * of callbacks, which gathers the figures, writes them to the result file and closes the window.
 * The exit status is a local variable the chain sets by reference: it starts at 1 and becomes 0
 * only once the result is written, so a window closed early counts as a failure.
 */
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <cstdio>
#include <memory>

#include "app/program.h"
#include "children.h"
#include "ui/scene_graph_choice.h"

namespace orilo::bench {

namespace {

// Only the program's name reaches Qt, as in main().
struct Arguments {
    // QGuiApplication keeps references to argc and argv, so this object must outlive it and is
    // declared before it. The name member comes before argv because argv is initialised from it.
    explicit Arguments(char** program_argv) : name(program_argv[0]) {}
    char* name;
    int argc = 1;
    char* argv[2] = {name, nullptr};
};

// Has to run before the first window is created, since the graphics API and the default surface
// format are picked up by windows made later. An empty choice means the same as "auto".
bool choose_scene_graph(const QString& choice) {
    if (choice.isEmpty() || choice == "auto") {
        ui::set_up_scene_graph();
    } else if (choice == "software") {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    } else if (choice == "gl" || choice == "gl-msaa") {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        // Plain "gl" asks for no multisampling, "gl-msaa" for 4 samples per pixel.
        format.setSamples(choice == "gl" ? 0 : 4);
        QSurfaceFormat::setDefaultFormat(format);
    } else {
        std::fprintf(stderr, "ui-bench: unknown scene graph %s\n", qUtf8Printable(choice));
        return false;
    }
    return true;
}

QString graphics_api_name(QQuickWindow& window) {
    switch (window.rendererInterface()->graphicsApi()) {
        case QSGRendererInterface::Software:
            return "software";
        case QSGRendererInterface::OpenGL:
            // Judged by the default format that was asked for, not by what the driver granted: 4
            // samples give "gl-msaa", 0 or an unset count "gl".
            return QSurfaceFormat::defaultFormat().samples() > 1 ? "gl-msaa" : "gl";
        default:
            return "other";
    }
}

// After the first frame, and the content drawn with the sign-in layer gone: settles, counts idle
// frames, notes memory, then ends the window. Set up before the window is shown.
void measure_then_close(QQuickWindow& window, FrameMeter& meter, const ChildOptions& options,
                        int& status) {
    // Shared because one callback fills it and a later one reads it. This wait is registered
    // before the content wait, so when both end on the same first frame the CPU time is already
    // there. It is read when the main loop handles the signal, slightly after the swap that
    // first_frame_ns records.
    auto first_frame_cpu = std::make_shared<double>(0);
    after_first_frame(meter, [first_frame_cpu] { *first_frame_cpu = double(cpu_ns()); });
    after_content_shown(window, meter,
                        [&window, &meter, &options, &status, first_frame_cpu](
                            std::int64_t content_at, std::int64_t whole_at) {
                            measure_idle(meter, options.timing,
                                         [&window, &meter, &options, &status, first_frame_cpu,
                                          content_at, whole_at](QJsonObject out) {
                                             out["first_frame_ns"] = double(meter.first_swap());
                                             out["first_frame_cpu_ns"] = *first_frame_cpu;
                                             out["content_frame_ns"] = double(content_at);
                                             out["content_whole_frame_ns"] = double(whole_at);
                                             // Read before the image is taken, so the picture's
                                             // own memory isn't part of the figure.
                                             out["rss_kib"] = double(rss_kib());
                                             out["scene_graph"] = graphics_api_name(window);
                                             merge_into(out, live_items_json(window, ""));
                                             // A failed image is noted among the figures and
                                             // leaves the status alone; only writing the result
                                             // decides that.
                                             if (!options.shot.isEmpty() &&
                                                 !save_window_image(window, options.shot))
                                                 out["error"] =
                                                     QStringLiteral("cannot write ") + options.shot;
                                             status = write_result(options.result, out) ? 0 : 1;
                                             // Closing the last window makes Qt leave the event
                                             // loop by default, which lets the bare run return its
                                             // status.
                                             window.close();
                                         });
                        });
}

}  // namespace

int run_bare_window(int, char** argv, const ChildOptions& options) {
    Arguments args(argv);
    QGuiApplication application(args.argc, args.argv);
    // Exit code 2 is kept for an unknown scene graph; a window that doesn't load or a result that
    // isn't written gives 1.
    if (!choose_scene_graph(options.scene_graph))
        return 2;
    QQmlApplicationEngine engine;
    engine.loadData(
        "import QtQuick\nWindow { width: 1280; height: 820; color: \"#1e2024\"; title: \"bare\" }");
    // loadData() leaves no root objects when the QML fails to load. The window starts hidden, as
    // the QML doesn't set visible, which leaves time to attach the meter before show().
    auto* window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow*>(engine.rootObjects()[0]);
    if (!window)
        return 1;
    auto* meter = new FrameMeter(*window);
    int status = 1;
    measure_then_close(*window, *meter, options, status);
    window->show();
    QGuiApplication::exec();
    return status;
}

int run_whole_program(int, char** argv, const ChildOptions& options) {
    Arguments args(argv);
    QGuiApplication application(args.argc, args.argv);
    QGuiApplication::setApplicationName(QStringLiteral("orilo-desktop"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORILO_VERSION));
    int status = 1;
    app::ProgramHooks hooks;
    // The hook and the callbacks it sets up refer to status and options on this stack frame, so
    // they must have finished by the time run_program() returns.
    hooks.before_show = [&](ui::MainWindow& main_window) {
        QQuickWindow& window = *main_window.window();
        auto* meter = new FrameMeter(window);
        measure_then_close(window, *meter, options, status);
    };
    // A program that fails to run gives 1 whatever the callbacks have stored; otherwise their
    // status stands.
    if (auto ran = app::run_program(hooks); !ran) {
        std::fprintf(stderr, "ui-bench: the program failed: %s\n", ran.error().c_str());
        return 1;
    }
    return status;
}

}  // namespace orilo::bench
