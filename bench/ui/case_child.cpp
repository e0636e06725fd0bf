/*
 * Runs one benchmark case in a child process and returns its exit status. The case's QML object
 * supplies fixtures, a window size, an optional scene and scripted updates; the fixtures are
 * applied first, then either the scene is put in a plain window or the main window is made.
 * Measuring is a chain of callbacks: content frame, settling, update stream, idle measurement,
 * result file. They add to one figures object and use run_case's locals by reference, which works
 * because exec() keeps that function running until the last callback quits.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJSValue>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>
#include <memory>
#include <vector>

#include "children.h"
#include "test_harness.h"
#include "ui/fonts.h"
#include "ui/offline_network_factory.h"
#include "ui/po_translator.h"
#include "ui/scene_graph_choice.h"
#include "update_stream.h"

namespace orilo::bench {

namespace {

// Returns the exit status 1 after printing, so run_case can report and leave in one statement.
int failed(const QString& what) {
    std::fprintf(stderr, "ui-bench: %s\n", qUtf8Printable(what));
    return 1;
}

// A QML var property can arrive wrapped in a QJSValue; toVariant() turns it into ordinary maps and
// lists, and other values pass through unchanged.
QVariant plain(const QVariant& value) {
    return value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
}

// The case's fixture file (relative to the case) first, then its inline fixture.
Status<QString> apply_fixtures(ui::TestHarness& harness, const QObject& bench_case,
                               const QString& case_file) {
    const QString file = bench_case.property("fixture_file").toString();
    if (!file.isEmpty()) {
        // An absolute name also works, since QDir::filePath returns it as it is.
        QFile json(QFileInfo(case_file).dir().filePath(file));
        if (!json.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read the fixture ") + json.fileName());
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json.readAll(), &error);
        // Valid JSON that is not an object passes this check; toMap() below then makes an empty
        // fixture of it.
        if (error.error != QJsonParseError::NoError)
            return fail(json.fileName() + ": " + error.errorString());
        if (auto applied =
                ui::apply_fixture(harness.window(), document.toVariant().toMap(), &harness);
            !applied)
            return fail(json.fileName() + ": " + applied.error());
    }
    // A case without this property still makes the call, with an empty map.
    const QVariantMap inline_fixture = plain(bench_case.property("fixture")).toMap();
    return ui::apply_fixture(harness.window(), inline_fixture, &harness);
}

}  // namespace

void BenchInput::wheel(QQuickItem* item, int angle_delta) {
    if (!item || !item->window())
        return;
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = item->window()->mapToGlobal(at);
    // The null pixel delta and NoScrollPhase describe a plain mouse wheel, not a touchpad. The
    // position is given in scene coordinates because the event goes to the window, which finds the
    // item under it.
    QWheelEvent event(at, global, QPoint(), QPoint(0, angle_delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(item->window(), &event);
}

// sendEvent delivers each event before it returns, so the press has been handled when the release
// is sent. Before set_window() the call does nothing.
void BenchInput::key(int key, int modifiers) {
    if (!window_)
        return;
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QGuiApplication::sendEvent(window_, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QGuiApplication::sendEvent(window_, &release);
}

// Searches the visual tree depth first with its own stack, following childItems() and not QObject
// children. The stack is taken from the back, so of two siblings with the same name the later one
// is returned.
QQuickItem* BenchInput::item(const QString& name) const {
    std::vector<QQuickItem*> todo;
    if (window_)
        todo.push_back(window_->contentItem());
    while (!todo.empty()) {
        QQuickItem* at = todo.back();
        todo.pop_back();
        if (at->objectName() == name)
            return at;
        const QList<QQuickItem*> children = at->childItems();
        todo.insert(todo.end(), children.begin(), children.end());
    }
    return nullptr;
}

int run_case(int, char** argv, const ChildOptions& options) {
    // Qt sees the program name only, not the --child arguments. QGuiApplication keeps references
    // to argc and qt_argv, so both must live as long as it does.
    int argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QGuiApplication application(argc, qt_argv);
    ui::set_up_scene_graph();
    if (auto fonts = ui::register_fonts(); !fonts)
        return failed(fonts.error());
    ui::PoTranslator translator;
    QCoreApplication::installTranslator(&translator);
    ui::OfflineNetworkFactory network;
    // As in the program: the main window then spreads asynchronous making over its frames.
    QQmlApplicationEngine engine;
    // The engine does not take ownership of the factory, so network is declared before it and
    // outlives it.
    engine.setNetworkAccessManagerFactory(&network);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& warning : list) {
            warnings.append(warning.toString());
            std::fprintf(stderr, "%s\n", qUtf8Printable(warning.toString()));
        }
    });
    ui::TestHarness harness(engine, translator);
    BenchInput input;
    // Set before the case is created, so its bindings find bench_input on their first evaluation.
    engine.rootContext()->setContextProperty(QStringLiteral("bench_input"), &input);
    harness.window().write_version(QStringLiteral(ORILO_VERSION));

    QQmlComponent case_component(&engine, QUrl::fromLocalFile(options.case_file));
    // A local file loads synchronously, so create() can follow at once. It returns null on an
    // error, and the caller owns the object.
    std::unique_ptr<QObject> bench_case(case_component.create());
    if (!bench_case)
        return failed(case_component.errorString());
    if (auto applied = apply_fixtures(harness, *bench_case, options.case_file); !applied)
        return failed(QStringLiteral("fixture: ") + applied.error());

    // A missing window_size reads as an invalid size and a zero width or height counts as empty;
    // both give 1280 by 820.
    const QSizeF wanted = bench_case->property("window_size").toSizeF();
    const QSize size = wanted.isValid() && !wanted.isEmpty() ? wanted.toSize() : QSize(1280, 820);
    // Zero point of the two frame times below: making the scene or main window counts, applying
    // the fixtures does not.
    const std::int64_t start = monotonic_ns();
    std::unique_ptr<QObject> scene;
    std::unique_ptr<QQuickWindow> plain_window;
    QQuickWindow* window = nullptr;
    if (auto* component = bench_case->property("scene").value<QQmlComponent*>()) {
        // In the case's own context, so the scene can reach the case's ids.
        scene.reset(component->create(component->creationContext()));
        // The cast of a null pointer is null, so one check covers a failed creation and a root
        // object that is not an item.
        auto* item = qobject_cast<QQuickItem*>(scene.get());
        if (!item)
            return failed(QStringLiteral("the scene is not an item: ") + component->errorString());
        plain_window = std::make_unique<QQuickWindow>();
        plain_window->setColor(harness.window().theme()->property("dark").toBool()
                                   ? QColor("#1e2024")
                                   : QColor("#f3f3ee"));
        // This sets the visual parent only, without which the item would not be drawn; scene still
        // owns the object.
        item->setParentItem(plain_window->contentItem());
        window = plain_window.get();
        // What the main window's own engine would do for it.
        engine.setIncubationController(window->incubationController());
    } else {
        QQmlComponent main(&engine, QUrl(QStringLiteral("qrc:/Orilo/Main.qml")));
        scene.reset(main.create());
        window = qobject_cast<QQuickWindow*>(scene.get());
        if (!window)
            return failed(QStringLiteral("the main window: ") + main.errorString());
    }
    window->resize(size);
    // Until here key() does nothing and item() returns null, also when the case calls them while
    // it is being created.
    input.set_window(window);
    auto* meter = new FrameMeter(*window);
    const int updates = bench_case->property("updates").toInt();
    const int interval_ms = bench_case->property("update_interval").toInt();
    auto* stream = new UpdateStream(*bench_case, *window, *meter, updates, interval_ms);

    QJsonObject figures;
    // Stays 1 until the result is written, so an event loop that ends early, such as by closing
    // the window, reports failure.
    int status = 1;
    // The main window draws before the content under its sign-in layer has loaded: the case
    // begins once that is drawn.
    after_content_frame(*window, *meter, [&](std::int64_t content_at) {
        figures["first_frame_ms"] = ms(meter->first_swap() - start);
        figures["content_frame_ms"] = ms(content_at - start);
        figures["rss_loaded_kib"] = double(rss_kib());
        // The same counts are taken again after the updates without the prefix, so both sets fit
        // in one object.
        merge_into(figures, live_items_json(*window, "loaded_"));
        // A case's set-up that is not what it measures, done before the clock starts.
        if (bench_case->metaObject()->indexOfMethod("prepare()") >= 0)
            QMetaObject::invokeMethod(bench_case.get(), "prepare");
        // Let the first frames' animations end before the updates begin.
        QTimer::singleShot(options.timing.settle_ms, meter, [&] {
            stream->run([&](QJsonObject streamed) {
                merge_into(figures, streamed);
                merge_into(figures, live_items_json(*window, ""));
                measure_idle(*meter, options.timing, [&](QJsonObject idle) {
                    merge_into(figures, idle);
                    // Read before the image is saved, so grabbing the window does not add to the
                    // figure.
                    const std::int64_t rss = rss_kib();
                    figures["rss_kib"] = double(rss);
                    // What the updates added since the first frame.
                    figures["rss_growth_kib"] = double(rss) - figures["rss_loaded_kib"].toDouble();
                    figures["qml_warnings"] = int(warnings.size());
                    // The case's own goals travel with its figures, so bench/run can judge them.
                    const QVariant goals = bench_case->property("goals");
                    if (goals.isValid())
                        figures["goals"] = QJsonObject::fromVariantMap(goals.toMap());
                    // A failed image does not change the exit status: the figures are still
                    // written, and the parent counts the case as failed because of the error
                    // entry.
                    if (!options.shot.isEmpty() && !save_window_image(*window, options.shot))
                        figures["error"] = QStringLiteral("cannot write ") + options.shot;
                    status = write_result(options.result, figures) ? 0 : 1;
                    QGuiApplication::quit();
                });
            });
        });
    });
    // Shown only after the meter and the callback are in place, so they are there for the first
    // frame.
    window->show();
    QGuiApplication::exec();
    return status;
}

}  // namespace orilo::bench
