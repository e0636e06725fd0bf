/*
 * Starts the Qt Quick Test run with the application's fonts, QML types and translator in place,
 * and gives the engine a harness that the tests can call. Qt Quick Test finds the slots of Setup
 * by their names, application first and engine after it.
 */
#include <QQmlEngine>
#include <QtQuickTest>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "test_harness.h"
#include "ui/fonts.h"
#include "ui/po_translator.h"
#include "ui/qml_types.h"

namespace {

class Setup : public QObject {
    Q_OBJECT

  public slots:
    void applicationAvailable() {
        if (!orilo::ui::register_fonts().ok()) {
            std::fprintf(stderr, "qml tests: the fonts could not be registered\n");
            std::exit(1);
        }
        // As the program does: MainWindow.version starts as the build's version.
        QCoreApplication::setApplicationVersion(QStringLiteral(ORILO_VERSION));
        orilo::ui::register_qml_types();
        translator_ = std::make_unique<orilo::ui::PoTranslator>();
        QCoreApplication::installTranslator(translator_.get());
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        harness_ = std::make_unique<orilo::ui::TestHarness>(*engine, *translator_);
    }

    void cleanupTestCase() { harness_.reset(); }

  private:
    // Declared before the harness, which refers to it, so that it is destroyed after it.
    std::unique_ptr<orilo::ui::PoTranslator> translator_;
    std::unique_ptr<orilo::ui::TestHarness> harness_;
};

}  // namespace

QUICK_TEST_MAIN_WITH_SETUP(orilo_qml_tests, Setup)

#include "main.moc"
