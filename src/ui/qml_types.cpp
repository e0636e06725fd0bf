#include "ui/qml_types.h"

#include <QQmlEngine>
#include <QtQml>

#include "ui/main_window.h"

namespace orilo::ui {

namespace {

QObject* main_window_of(QQmlEngine* engine, QJSEngine*) {
    if (auto* window = engine->property(attached_main_window).value<MainWindow*>()) {
        QJSEngine::setObjectOwnership(window, QJSEngine::CppOwnership);
        return window;
    }
    return new MainWindow;  // owned by the engine
}

}  // namespace

void register_qml_types() {
    static const bool registered = [] {
        qmlRegisterSingletonType<MainWindow>("Orilo", 1, 0, "MainWindow", main_window_of);
        qmlRegisterUncreatableType<ThemeSettings>("Orilo", 1, 0, "ThemeSettings",
                                                  QStringLiteral("written by the core"));
        return true;
    }();
    (void)registered;
}

}  // namespace orilo::ui
