/*
 * Builds the QML engine and its window and links them to the rest of the program. create() works
 * in a fixed order: fonts, scene graph, translator, engine and attach_to(), and only then the load
 * of the QML that yields the window. This object owns the engine and the engine owns the window,
 * so window_ is a borrowed pointer that stays null until the load succeeds. run() shows the window
 * and enters the event loop, during which close requests pass through eventFilter() to the close
 * handler.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "i18n/embedded.h"
#include "ui/fonts.h"
#include "ui/icon_image_provider.h"
#include "ui/list_model.h"
#include "ui/qml_types.h"
#include "ui/scene_graph_choice.h"
#include "ui/shadow_image_provider.h"

namespace orilo::ui {

// The version is the build's until the core writes one.
MainWindow::MainWindow(QObject* parent) : QObject(parent), version_(QStringLiteral(ORILO_VERSION)) {
// Each model starts empty rather than null, so screens can bind to it at once. Being a child of
// this object, it is deleted when adopt() replaces it.
#define ORILO_EMPTY_MODEL(name) name##_ = new ListModel({}, {}, this);
    ORILO_MAIN_WINDOW_MODELS(ORILO_EMPTY_MODEL)
#undef ORILO_EMPTY_MODEL
}

MainWindow::~MainWindow() {
    // The filter goes first, so that taking down the window with the engine cannot call the close
    // handler.
    if (window_)
        window_->removeEventFilter(this);
    // The engine reads this object until it is gone.
    engine_.reset();
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

Result<std::unique_ptr<MainWindow>, QString> MainWindow::create() {
    if (!qGuiApp)
        return fail(QStringLiteral("no GUI application"));
    if (auto fonts = register_fonts(); !fonts)
        return fail(fonts.error());

    set_up_scene_graph();

    auto window = std::make_unique<MainWindow>();
    window->translator_ = std::make_unique<PoTranslator>();
    QCoreApplication::installTranslator(window->translator_.get());
    window->engine_ = std::make_unique<QQmlApplicationEngine>();
    QQmlApplicationEngine& engine = *window->engine_;
    // The engine does not own the factory, a member here, which is another reason for the
    // destructor to drop the engine early.
    engine.setNetworkAccessManagerFactory(&window->network_factory_);
    engine.addImportPath(QStringLiteral("qrc:/"));
    window->attach_to(engine);

    QStringList problems;
    // Collects load errors for the failure text. The lambda refers to a local list, so it has to
    // be disconnected before this function returns, as the engine lives on.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings)
            problems.append(warning.toString());
    });
    engine.load(QUrl(QStringLiteral("qrc:/Orilo/Main.qml")));
    QObject::disconnect(&engine, &QQmlEngine::warnings, nullptr, nullptr);

    const QList<QObject*> roots = engine.rootObjects();
    // Null both when nothing loaded and when the root object is not a window.
    window->window_ = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!window->window_) {
        problems.prepend(QStringLiteral("the main window could not be created"));
        return fail(problems.join(QLatin1Char('\n')));
    }
    window->window_->setIcon(QIcon(QStringLiteral(":/icons/orilo-desktop.png")));
    window->window_->installEventFilter(window.get());
    return window;
}

QString MainWindow::install_command() const {
    const std::string_view command = i18n::install_command();
    // The size is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(command.data(), static_cast<qsizetype>(command.size()));
}

Status<QString> MainWindow::run() {
    if (!qGuiApp)
        return fail(QStringLiteral("no GUI application"));
    QQuickWindow* shown = window();
    shown->show();
    const int status = QGuiApplication::exec();
    shown->hide();
    if (status != 0)
        return fail(QStringLiteral("the event loop ended with status %1").arg(status));
    return Unit{};
}

void MainWindow::after_next_frame(std::function<void()> job) {
    if (!window_) {
        job();
        return;
    }
    // Whichever comes first, the frame or the timer, takes the job.
    auto waiting = std::make_shared<std::function<void()>>(std::move(job));
    // Both connections hold copies of this lambda that share one job. The job is emptied before it
    // runs, so the later caller finds nothing, even if the job itself runs an event loop.
    const auto run = [waiting] {
        if (*waiting)
            std::exchange(*waiting, {})();
    };
    // With window_ as context the job runs in the window's thread, though frameSwapped may come
    // from the render thread, and it is dropped if the window goes first.
    connect(window_, &QQuickWindow::frameSwapped, window_, run, Qt::SingleShotConnection);
    QTimer::singleShot(100, window_, run);
}

QQuickWindow* MainWindow::window() const {
    if (!window_) {
        std::fprintf(stderr, "orilo-desktop: the main window was used before it was created\n");
        std::abort();
    }
    return window_;
}

bool MainWindow::content_ready() const {
    // Reads a property of the QML root; one that is not defined there counts as false.
    return window_ && window_->property("content_ready").toBool();
}

Status<std::string> MainWindow::select_translation(std::string_view code) {
    if (!translator_ || !engine_)
        return fail(std::string("the window has not been created"));
    // Taken before select() changes it. A failed selection returns without retranslating, and
    // going from "" to "en" leaves the flag as it was, so the screens are not evaluated again.
    const bool was_spanish = translator_->spanish();
    if (auto selected = translator_->select(code); !selected)
        return selected;
    // The start selects the saved language before the state has loaded, then again.
    if (translator_->spanish() != was_spanish)
        engine_->retranslate();
    return Unit{};
}

void MainWindow::set_close_handler(std::function<CloseAnswer()> handler) {
    close_handler_ = std::move(handler);
}

void MainWindow::attach_to(QQmlEngine& engine) {
    register_qml_types();
    engine.setProperty(attached_main_window, QVariant::fromValue(this));
    // Attaching to an engine that already has a provider under this id keeps that one.
    if (!engine.imageProvider(QLatin1String(ShadowImageProvider::provider_id)))
        engine.addImageProvider(QLatin1String(ShadowImageProvider::provider_id),
                                new ShadowImageProvider);  // owned by the engine
    if (!engine.imageProvider(QLatin1String(IconImageProvider::provider_id)))
        engine.addImageProvider(QLatin1String(IconImageProvider::provider_id),
                                new IconImageProvider);  // owned by the engine
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The order of the tests matters: the handler may act on being asked, so it is called only for
    // a close event of this window.
    if (watched == window_ && event->type() == QEvent::Close && close_handler_ &&
        close_handler_() == CloseAnswer::keep_shown) {
        // Ignoring the event refuses the close, and returning true keeps it from the window. With
        // any other answer, or no handler, the window handles the close as usual.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orilo::ui
