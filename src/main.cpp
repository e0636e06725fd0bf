#include <QGuiApplication>
#include <cstdio>

#include "app/program.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orilo-desktop"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORILO_VERSION));

    if (auto ran = orilo::app::run_program(); !ran) {
        std::fprintf(stderr, "Error: %s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}
