#include <QGuiApplication>
#include <cstdio>

#include "app/program.h"

int main(int argc, char** argv) {
    // The program reads no arguments. Qt would take its own (-platform, -reverse, ...) from the
    // command line, so it is given only the program's name.
    static char fallback_name[] = "orilo-desktop";
    int qt_argc = 1;
    char* qt_argv[] = {argc > 0 && argv[0] ? argv[0] : fallback_name, nullptr};
    QGuiApplication application(qt_argc, qt_argv);
    QGuiApplication::setApplicationName(QStringLiteral("orilo-desktop"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORILO_VERSION));

    if (auto ran = orilo::app::run_program(); !ran) {
        std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}
