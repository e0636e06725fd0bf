#pragma once

#include <QtQml/qqml.h>

#include <QObject>

#include "ui/main_window.h"

class QJSEngine;
class QQmlEngine;

namespace orilo::ui {

// Registers MainWindow as the QML singleton `MainWindow`. Qt would construct a default-
// constructible singleton itself; this factory hands out the instance attached to the engine.
struct MainWindowSingleton {
    Q_GADGET
    QML_FOREIGN(orilo::ui::MainWindow)
    QML_NAMED_ELEMENT(MainWindow)
    QML_SINGLETON

  public:
    // The MainWindow attached to engine (attach_to), else a bare interface owned by engine.
    static MainWindow* create(QQmlEngine* engine, QJSEngine*);
};

}  // namespace orilo::ui
