// The sign-in layer of the real window with the controller and the fake client: a wrong
// client path is mended from the page.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/app.h"
#include "fake_orilo_scenario.h"
#include "store/state_file.h"
#include "support/qt_app_environment.h"
#include "support/temp_dir.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new testing_support::QtAppEnvironment("sign_in_window_test"));

template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit = 10s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The popup that WindowState holds as the open settings page, read in the window's engine,
// whose WindowState it is.
QObject* settings_popup(QQuickWindow& window) {
    QQmlEngine* engine = qmlEngine(&window);
    if (!engine)
        return nullptr;
    QQmlComponent reader(engine);
    reader.setData(
        "import QtQml\nimport Orilo\nQtObject { property var popup: "
        "WindowState.settings_popup }",
        QUrl());
    std::unique_ptr<QObject> read(reader.create());
    return read ? read->property("popup").value<QObject*>() : nullptr;
}

void click(QQuickWindow& window, QQuickItem& item) {
    const QPointF middle = item.mapToScene(QPointF(item.width() / 2, item.height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, middle.toPoint());
}

TEST(SignInWindow, AWrongClientPathIsMendedFromTheSettingsTheMissingClientPageOpens) {
    testing_support::TempDir dir;
    // The client is only found on PATH once the wrong path in Settings is gone.
    const fs::path bin = dir.folder("bin");
    fs::copy_file(FAKE_ORILO_PATH, bin / "orilo");
    const json signed_in = {{"send",
                             {{"event", "session"},
                              {"logged_in", true},
                              {"email", "ada@example.com"},
                              {"orilo_url", "https://orilo.example"}}}};
    const json status = {{"send", {{"event", "status"}, {"plan", "Pro"}, {"message", "ok"}}}};
    testing::FakeOriloScenario scenario(json{{"estado", json::array({signed_in, status})}});
    const auto [name, value] = scenario.environment();
    setenv(name.c_str(), value.c_str(), 1);
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    setenv("HOME", dir.folder("home").c_str(), 1);

    AppData data;
    data.projects = {{"general", "General", 1, true}};
    data.settings.language = "en";
    data.settings.keep_terminal_orilo = false;
    data.settings.orilo_binary = (dir / "gone" / "orilo").string();
    const fs::path data_dir = dir.folder("data");
    ASSERT_TRUE(write_state(data_dir / "state.json", data));

    WorkerRuntime runtime;
    auto created = ui::MainWindow::create();
    ASSERT_TRUE(created.ok()) << created.error().toStdString();
    std::unique_ptr<ui::MainWindow> window = std::move(created).value();
    std::shared_ptr<App> app = App::create(*window, runtime, Store::load(data_dir));
    app->poster().set_loop_running(true);
    QQuickWindow& shown = *window->window();
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));

    EXPECT_EQ(window->account_state(), 3);
    EXPECT_NE(window->account_error().indexOf("does not exist"), -1)
        << window->account_error().toStdString();
    auto* layer = shown.findChild<QQuickItem*>("sign_in_layer");
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->isVisible());

    // The page's Settings button opens the settings over the layer.
    QQuickItem* settings_button = nullptr;
    ASSERT_TRUE(wait_until([&] {
        settings_button = shown.findChild<QQuickItem*>("sign_in_settings_button");
        return settings_button && settings_button->width() > 0;
    }));
    ASSERT_EQ(settings_popup(shown), nullptr);

    click(shown, *settings_button);
    QObject* popup = settings_popup(shown);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(wait_until([&] { return popup->property("opened").toBool(); }));

    // Clearing the path there lets the checks find the client on PATH and sign in.
    window->set_orilo_binary(QString());
    ASSERT_TRUE(wait_until([&] { return window->account_state() == 4; }));
    EXPECT_EQ(window->account_error(), "");
    EXPECT_EQ(window->account_email(), "ada@example.com");
    EXPECT_EQ(window->orilo_binary_path().toStdString(), (bin / "orilo").string());
    EXPECT_TRUE(wait_until([&] { return !layer->isVisible(); }));
    EXPECT_EQ(read_state(data_dir / "state.json").value().settings.orilo_binary, std::nullopt);

    app->poster().set_loop_running(false);
    App::slot().reset();
    app.reset();
    window.reset();
    runtime.shutdown(1s);
}

}  // namespace
}  // namespace orilo::app
