#include <QGuiApplication>
#include <cstdio>

#include "ui/main_window.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orilo-desktop"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORILO_VERSION));

    auto window = orilo::ui::MainWindow::create();
    if (!window) {
        std::fprintf(stderr, "Error: %s\n", qUtf8Printable(window.error()));
        return 1;
    }
    (*window)->write_version(QStringLiteral(ORILO_VERSION));
    if (auto run = (*window)->run(); !run) {
        std::fprintf(stderr, "Error: %s\n", qUtf8Printable(run.error()));
        return 1;
    }
    return 0;
}
