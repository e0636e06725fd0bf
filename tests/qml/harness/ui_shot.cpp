// ui-shot: draws the main window, or one component of the Orilo QML module, with fixture data
// and writes a PNG, for looking at what the screens show.
//
//   ui-shot [--light] [--reduced-motion] [--language es] [--fixture FILE.json] [--size WxH]
//           [--wait MS] [--transparent] (--window | --qml 'Component { ... }') OUT.png
//
// Runs under Xvfb (xvfb-run -a ui-shot ...) or with QT_QPA_PLATFORM=offscreen.

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "test_harness.h"
#include "ui/fonts.h"
#include "ui/offline_network_factory.h"
#include "ui/qml_types.h"
#include "ui/scene_graph_choice.h"

namespace {

// Turns command-line arguments into one saved image through a single chain: parse fills an
// Options, read_fixture loads the JSON, and then shoot_window or shoot_component builds what is to
// be drawn. Both branches put the command-line choices on a MainWindow before apply_fixture, and
// both end in shoot, which runs the event loop, grabs the pixels and saves them. Options is filled
// once and only read afterwards. The value shoot returns travels back unchanged as the exit code:
// 0 for a written image, 1 for a failure, while bad arguments give 2.
struct Options {
    bool dark = true;
    bool reduced_motion = false;
    bool transparent = false;
    bool whole_window = false;
    QString language;
    QString fixture;
    QString qml;
    QSize size;
    int wait_ms = 400;
    QString output;
};

int usage(const char* problem) {
    std::fprintf(stderr,
                 "ui-shot: %s\nusage: ui-shot [--light] [--reduced-motion] [--language es] "
                 "[--fixture FILE.json] [--size WxH] [--wait MS] [--transparent] "
                 "(--window | --qml 'Component { ... }') OUT.png\n",
                 problem);
    return 2;
}

// Starts at 1 to pass over the program name. The last branch refuses an unknown option and also a
// second plain argument, since output may be set only once.
bool parse(const QStringList& args, Options& options) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Moves the loop's own index, so the value is not read again as an argument. At the end of
        // the list it gives an empty string: a closing --wait therefore means 0 ms.
        auto next = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (arg == "--light")
            options.dark = false;
        else if (arg == "--dark")
            options.dark = true;
        else if (arg == "--reduced-motion")
            options.reduced_motion = true;
        else if (arg == "--transparent")
            options.transparent = true;
        else if (arg == "--window")
            options.whole_window = true;
        else if (arg == "--language")
            options.language = next();
        else if (arg == "--fixture")
            options.fixture = next();
        else if (arg == "--qml")
            options.qml = next();
        else if (arg == "--wait")
            options.wait_ms = next().toInt();
        else if (arg == "--size") {
            // "1280x800" gives two parts and a size; "1280" gives one part and leaves size
            // invalid, which later means the default size.
            const QStringList parts = next().split('x');
            if (parts.size() == 2)
                options.size = QSize(parts[0].toInt(), parts[1].toInt());
        } else if (!arg.startsWith("--") && options.output.isEmpty())
            options.output = arg;
        else
            return false;
    }
    // Exactly one of --window and --qml must be given: with both it compares true with true, with
    // neither false with false, and either way parse fails.
    return !options.output.isEmpty() && (options.whole_window != !options.qml.isEmpty());
}

QVariantMap read_fixture(const QString& path) {
    if (path.isEmpty())
        return {};
    QFile file(path);
    // A fixture that was named but cannot be opened ends the process here, so callers see an empty
    // map only from what was read or from no path at all.
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ui-shot: cannot read %s\n", qUtf8Printable(path));
        std::exit(1);
    }
    return QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
}

bool save(const QImage& image, const Options& options) {
    if (image.save(options.output))
        return true;
    std::fprintf(stderr, "ui-shot: cannot write %s\n", qUtf8Printable(options.output));
    return false;
}

// What the window shows. On X the pixels come from the server: the scene graph's own grab
// renders again without the multisampling of the window, so its edges come out jagged.
QImage window_pixels(QQuickWindow& window) {
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window.screen())
        return window.screen()->grabWindow(window.winId()).toImage();
    return window.grabWindow();
}

// Shows the window, lets it draw for a while and writes what it shows; with a transparent
// background only the item is drawn, into an image with alpha.
int shoot(QQuickWindow& window, const Options& options, QQuickItem* item = nullptr) {
    window.show();
    // Stays a failure unless a save succeeds, so an event loop that ends early does not report
    // success.
    int status = 1;
    // Lives outside the timer's lambda because grabToImage finishes later: the result must still
    // exist when ready is emitted. The lambdas hold references to these locals, which last until
    // exec returns.
    QSharedPointer<QQuickItemGrabResult> grab;
    QTimer::singleShot(options.wait_ms, &window, [&] {
        // shoot_window passes no item, so --transparent changes nothing for a whole window.
        if (!options.transparent || !item) {
            status = save(window_pixels(window), options) ? 0 : 1;
            QGuiApplication::quit();
            return;
        }
        grab = item->grabToImage();
        QObject::connect(grab.data(), &QQuickItemGrabResult::ready, &window, [&] {
            status = save(grab->image(), options) ? 0 : 1;
            QGuiApplication::quit();
        });
    });
    QGuiApplication::exec();
    return status;
}

int shoot_window(const Options& options, const QVariantMap& fixture) {
    auto created = orilo::ui::MainWindow::create();
    if (!created) {
        std::fprintf(stderr, "ui-shot: %s\n", qUtf8Printable(created.error()));
        return 1;
    }
    orilo::ui::MainWindow& window = **created;
    window.write_version(QStringLiteral("0.1.3"));
    // Written before the fixture, so a "theme" entry there wins over --light and --reduced-motion.
    window.theme()->write_dark(options.dark);
    window.theme()->write_reduced_motion(options.reduced_motion);
    if (!options.language.isEmpty())
        (void)window.select_translation(options.language.toStdString());
    if (auto applied = orilo::ui::apply_fixture(window, fixture, &window); !applied) {
        std::fprintf(stderr, "ui-shot: fixture: %s\n", qUtf8Printable(applied.error()));
        return 1;
    }
    if (options.size.isValid())
        window.window()->resize(options.size);
    return shoot(*window.window(), options);
}

int shoot_component(const Options& options, const QVariantMap& fixture) {
    // Drawn on the scene graph the program would choose here.
    orilo::ui::set_up_scene_graph();
    if (!orilo::ui::register_fonts().ok())
        return 1;
    orilo::ui::register_qml_types();
    orilo::ui::PoTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Declared before the engine, which does not own the factory: locals are destroyed in reverse,
    // so the factory outlives the engine that uses it.
    orilo::ui::OfflineNetworkFactory network;
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&network);
    engine.addImportPath(QStringLiteral("qrc:/"));
    orilo::ui::TestHarness harness(engine, translator);
    harness.window().write_version(QStringLiteral("0.1.3"));
    harness.window().theme()->write_dark(options.dark);
    harness.window().theme()->write_reduced_motion(options.reduced_motion);
    if (!options.language.isEmpty())
        harness.select_language(options.language);
    if (auto applied = orilo::ui::apply_fixture(harness.window(), fixture, &harness); !applied) {
        std::fprintf(stderr, "ui-shot: fixture: %s\n", qUtf8Printable(applied.error()));
        return 1;
    }

    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orilo\n" + options.qml.toUtf8(),
                      QUrl(QStringLiteral("qrc:/ui-shot/Shot.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        std::fprintf(stderr, "ui-shot: %s\n", qUtf8Printable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    // Rounds up so that a fractional edge is not cut, and keeps at least one pixel: an item of
    // 120.4 by 0 gets a window of 121 by 1.
    const QSize size = options.size.isValid()
                           ? options.size
                           : QSize(qMax(1, qCeil(item->width())), qMax(1, qCeil(item->height())));
    window.resize(size);
    // Follows the command line alone; a fixture that switches the theme does not change this
    // background.
    window.setColor(options.transparent ? QColor(Qt::transparent)
                                        : QColor(options.dark ? "#1e2024" : "#f3f3ee"));
    // Sets the visual parent only; object still owns the item.
    item->setParentItem(window.contentItem());
    return shoot(window, options, item);
}

}  // namespace

int main(int argc, char** argv) {
    // Made before parse, because arguments() needs the application and leaves out the options Qt
    // takes for itself, such as -platform.
    QGuiApplication app(argc, argv);
    Options options;
    if (!parse(QGuiApplication::arguments(), options))
        return usage("bad arguments");
    const QVariantMap fixture = read_fixture(options.fixture);
    return options.whole_window ? shoot_window(options, fixture)
                                : shoot_component(options, fixture);
}
