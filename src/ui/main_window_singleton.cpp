#include "ui/main_window_singleton.h"

#include <QJSEngine>
#include <QQmlEngine>

#include "ui/qml_types.h"

namespace orilo::ui {

MainWindow* MainWindowSingleton::create(QQmlEngine* engine, QJSEngine*) {
    if (auto* window = engine->property(attached_main_window).value<MainWindow*>()) {
        QJSEngine::setObjectOwnership(window, QJSEngine::CppOwnership);
        return window;
    }
    return new MainWindow;
}

}  // namespace orilo::ui
