// The sign-in layer of the real window with the controller and the fake client, clicked as a
// user clicks it.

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
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "fake_orilo_scenario.h"
#include "runtime/worker_runtime.h"
#include "store/state_file.h"
#include "support/qt_app_environment.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(
    new testing_support::QtAppEnvironment("sign_in_window_test"));

template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit = 10s) {
    return testing_support::wait_until(condition, limit);
}

using testing::sent;
using testing::session;

const json kStatus = sent({{"event", "status"}, {"plan", "Pro"}, {"message", "ok"}});

// The program's window and controller on a data folder of their own, with the fake client as
// `orilo` on PATH and a BROWSER that records what it is given.
class SignInWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = dir_.folder("bin");
        fs::copy_file(FAKE_ORILO_PATH, bin_ / "orilo");
        browser_log_ = dir_ / "opened";
        const fs::path browser =
            dir_.file("browser", "#!/bin/sh\necho \"$@\" >> " + browser_log_.string() + "\n");
        fs::permissions(browser, fs::perms::owner_all);
        const auto [name, value] = scenario_.environment();
        setenv(name.c_str(), value.c_str(), 1);
        setenv("PATH", (bin_.string() + ":/usr/bin:/bin").c_str(), 1);
        setenv("HOME", dir_.folder("home").c_str(), 1);
        setenv("BROWSER", browser.c_str(), 1);
    }
    void TearDown() override {
        if (app_)
            app_->poster().set_loop_running(false);
        App::slot().reset();
        app_.reset();
        window_.reset();
        runtime_.shutdown(1s);
        unsetenv("BROWSER");
    }

    // What every run of the fake client does from now on.
    void scenario(json commands) {
        commands["record"] = scenario_.record_path().string();
        const fs::path next = dir_ / "scenario.next";
        std::ofstream(next) << commands.dump();
        fs::rename(next, scenario_.scenario_path());
    }

    void start(std::optional<std::string> client_setting) {
        AppData data;
        data.projects = {{"general", "General", 1, true}};
        data.settings.language = "en";
        data.settings.keep_terminal_orilo = false;
        data.settings.orilo_binary = std::move(client_setting);
        data_dir_ = dir_.folder("data");
        ASSERT_TRUE(write_state(data_dir_ / "state.json", data));
        auto created = ui::MainWindow::create();
        ASSERT_TRUE(created.ok()) << created.error().toStdString();
        window_ = std::move(created).value();
        app_ = App::create(*window_, runtime_, Store::load(data_dir_));
        app_->poster().set_loop_running(true);
        shown().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown()));
    }

    QQuickWindow& shown() { return *window_->window(); }
    ui::MainWindow& w() { return *window_; }

    // The item of that name once it is laid out, or null.
    QQuickItem* part(const char* name) {
        QQuickItem* found = nullptr;
        wait_until([&] {
            found = shown().findChild<QQuickItem*>(name);
            return found && found->isVisible() && found->width() > 0;
        });
        return found;
    }

    bool click(const char* name) {
        QQuickItem* item = part(name);
        if (!item)
            return false;
        const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&shown(), Qt::LeftButton, {}, middle.toPoint());
        return true;
    }

    // The popup that WindowState holds as the open settings page, read in the window's
    // engine, whose WindowState it is.
    QObject* settings_popup() {
        QQmlComponent reader(qmlEngine(&shown()));
        reader.setData(
            "import QtQml\nimport Orilo\nQtObject { property var popup: "
            "WindowState.settings_popup }",
            QUrl());
        std::unique_ptr<QObject> read(reader.create());
        return read ? read->property("popup").value<QObject*>() : nullptr;
    }

    std::string opened() const {
        std::ifstream in(browser_log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::TempDir dir_;
    testing::FakeOriloScenario scenario_;
    fs::path bin_, browser_log_, data_dir_;
    WorkerRuntime runtime_;
    std::unique_ptr<ui::MainWindow> window_;
    std::shared_ptr<App> app_;
};

TEST_F(SignInWindowTest, AWrongClientPathIsMendedFromTheSettingsTheMissingClientPageOpens) {
    scenario({{"estado", {session(true), kStatus}}});
    // The client is only found on PATH once the wrong path in Settings is gone.
    start((dir_ / "gone" / "orilo").string());
    EXPECT_EQ(w().account_state(), 3);
    EXPECT_NE(w().account_error().indexOf("does not exist"), -1)
        << w().account_error().toStdString();
    QQuickItem* layer = part("sign_in_layer");
    ASSERT_TRUE(layer);

    // The page's Settings button opens the settings over the layer.
    ASSERT_EQ(settings_popup(), nullptr);
    ASSERT_TRUE(click("sign_in_settings_button"));
    QObject* popup = settings_popup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(wait_until([&] { return popup->property("opened").toBool(); }));

    // Clearing the path there lets the checks find the client on PATH and sign in.
    window_->set_orilo_binary(QString());
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 4; }));
    EXPECT_EQ(w().account_error(), "");
    EXPECT_EQ(w().account_email(), "ada@example.com");
    EXPECT_EQ(w().orilo_binary_path().toStdString(), (bin_ / "orilo").string());
    EXPECT_TRUE(wait_until([&] { return !layer->isVisible(); }));
    EXPECT_EQ(read_state(data_dir_ / "state.json").value().settings.orilo_binary, std::nullopt);
}

TEST_F(SignInWindowTest, AnAddressTheBrowserIsNotGivenStaysOnThePageToCopy) {
    scenario({{"estado", {session(false)}},
              {"login",
               {sent({{"event", "authorize_url"}, {"url", "file:///etc/passwd"}}),
                {{"sleep_ms", 10000}}}}});
    start(std::nullopt);
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 1; }));

    ASSERT_TRUE(click("sign_in_button"));
    EXPECT_EQ(w().account_state(), 2);
    ASSERT_TRUE(wait_until([&] { return !w().sign_in_url().isEmpty(); }));
    QQuickItem* field = part("sign_in_address_field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), "file:///etc/passwd");
    QQuickItem* note = part("sign_in_note");
    ASSERT_TRUE(note);
    ASSERT_TRUE(wait_until([&] { return note->property("item").value<QObject*>(); }));
    EXPECT_EQ(note->property("item").value<QObject*>()->property("text").toString(),
              "Could not open the browser. Open the address above by hand.");
    EXPECT_EQ(opened(), "");

    // "Open the page again" does not hand it to the browser either; Cancel ends the wait.
    ASSERT_TRUE(click("open_again_button"));
    ASSERT_TRUE(click("cancel_sign_in_button"));
    EXPECT_EQ(w().account_state(), 1);
    EXPECT_EQ(opened(), "");

    // A web address is opened, and the sign-in ends in the signed-in window.
    scenario({{"estado", {session(true), kStatus}},
              {"login",
               {sent({{"event", "authorize_url"}, {"url", "https://orilo.example/a?c=1"}}),
                {{"sleep_ms", 300}},
                sent({{"event", "logged_in"}, {"email", "ada@example.com"}})}}});
    ASSERT_TRUE(click("sign_in_button"));
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 4; }));
    EXPECT_TRUE(wait_until([&] { return opened() == "https://orilo.example/a?c=1\n"; }))
        << opened();
}

}  // namespace
}  // namespace orilo::app
