// The program as a user runs it, who makes one conversation titled by the argument as soon as
// the window is up. Prints "made <title>" then, and "raised" each time a second start raised
// the window. Runs until its window is closed or it gets SIGTERM.

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/program.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orilo-start-and-make <title>\n");
        return 2;
    }
    const std::string title = argv[1];
    int qt_argc = 1;
    QGuiApplication application(qt_argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orilo-desktop"));

    orilo::app::ProgramHooks hooks;
    hooks.before_run = [&](orilo::ui::MainWindow& window) {
        QTimer::singleShot(0, window.window(), [title] {
            orilo::app::App::with_app([&](orilo::app::App& app) {
                app.workspace().new_conversation("general");
                const auto selected = app.store().data.settings.selected_conversation;
                if (!selected)
                    return;
                app.workspace().rename_conversation(*selected, title);
                std::printf("made %s\n", title.c_str());
                std::fflush(stdout);
            });
        });
    };
    hooks.raised = [] {
        std::printf("raised\n");
        std::fflush(stdout);
    };
    if (auto ran = orilo::app::run_program(hooks); !ran) {
        std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}
