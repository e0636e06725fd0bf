#pragma once

// The real program driven as a user drives it: the window and controller run as main() runs
// them, on a data folder of their own, with the fake client as `orilo` on PATH. Tests use the
// mouse and the keyboard on the window; item properties are only read, to find what to click
// and to check what is shown.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/program.h"
#include "fake_orilo_scenario.h"
#include "support/seen_items.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace orilo::app {

template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    return testing_support::wait_until(condition, limit);
}

using testing_support::find_seen;
using testing_support::seen;

inline QString text_of(const QObject* item) {
    return item ? item->property("text").toString() : QString();
}

// The nearest item above that has the property.
inline QQuickItem* up_to(QQuickItem* item, const char* property) {
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->property(property).isValid())
            return at;
    }
    return nullptr;
}

class WindowDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = dir_.folder("bin");
        std::filesystem::copy_file(FAKE_ORILO_PATH, bin_ / "orilo");
        const std::filesystem::path browser = dir_.file("browser", "#!/bin/sh\nexit 0\n");
        std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
        work_ = dir_.folder("project");
        std::ofstream(work_ / "notes.txt") << "a note\n";
        data_dir_ = dir_.folder("data");
        const auto [name, value] = scenario_.environment();
        setenv(name.c_str(), value.c_str(), 1);
        setenv("PATH", (bin_.string() + ":/usr/bin:/bin").c_str(), 1);
        setenv("HOME", dir_.folder("home").c_str(), 1);
        setenv("BROWSER", browser.c_str(), 1);
        setenv("ORILO_DOZODUV_DATA_DIR", data_dir_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("BROWSER");
        unsetenv("ORILO_DOZODUV_DATA_DIR");
    }

    // Replaces what every run of the fake client does from now on, at once for the next run.
    void write_commands(const nlohmann::json& commands) {
        const std::filesystem::path next = dir_ / "scenario.next";
        std::ofstream(next) << commands.dump();
        std::filesystem::rename(next, scenario_.scenario_path());
    }
    static void open_gate(const std::filesystem::path& gate) { std::ofstream(gate) << ""; }

    // Runs the program as main() does; `drive` runs once the window is up, and the window is
    // closed after it, whatever happened.
    void run(const std::function<void()>& drive) {
        const Status<std::string> ran = run_to_the_end(drive);
        EXPECT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());
    }
    // The same, for a run that may end otherwise: what it ended with.
    Status<std::string> run_to_the_end(const std::function<void()>& drive) {
        ProgramHooks hooks;
        hooks.before_run = [&](ui::MainWindow& window) {
            window_ = &window;
            QTimer::singleShot(0, window.window(), [&] {
                if (QTest::qWaitForWindowExposed(shown()))
                    drive();
                else
                    ADD_FAILURE() << "the window was never shown";
                shown()->close();
            });
        };
        Status<std::string> ran = run_program(hooks);
        window_ = nullptr;
        return ran;
    }

    void step(const std::string& label, const std::function<void()>& body) {
        if (::testing::Test::HasFatalFailure())
            return;
        const auto began = std::chrono::steady_clock::now();
        body();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - began);
        std::printf("[ step %s ] %lld ms\n", label.c_str(), static_cast<long long>(took.count()));
        std::fflush(stdout);
        shot(label);
    }

    // With ORILO_WALKTHROUGH_SHOTS set to a folder, a picture of the window after each step.
    void shot(const std::string& label) {
        const char* folder = std::getenv("ORILO_WALKTHROUGH_SHOTS");
        if (!folder || !*folder)
            return;
        shown()->grabWindow().save(QString::fromStdString(
            (std::filesystem::path(folder) / ("step-" + label + ".png")).string()));
    }

    QQuickWindow* shown() const { return window_->window(); }
    QQuickItem* root() const { return shown()->contentItem(); }

    QQuickItem* named_now(const QString& name, QQuickItem* within = nullptr) const {
        return find_seen(within ? within : root(),
                         [&](QQuickItem* item) { return item->objectName() == name; });
    }
    QQuickItem* text_now(const QString& text, QQuickItem* within = nullptr) const {
        return find_seen(within ? within : root(), [&](QQuickItem* item) {
            return item->property("text").toString() == text && item->width() > 0;
        });
    }
    // The seen item of that name once it is there and laid out, or null.
    QQuickItem* named(const QString& name, QQuickItem* within = nullptr) const {
        QQuickItem* found = nullptr;
        wait_until([&] {
            found = named_now(name, within);
            return found && found->width() > 0 && found->height() > 0;
        });
        return found;
    }
    QQuickItem* with_text(const QString& text, QQuickItem* within = nullptr) const {
        QQuickItem* found = nullptr;
        wait_until([&] { return (found = text_now(text, within)) != nullptr; });
        return found;
    }
    bool gone(const std::function<QQuickItem*()>& find) const {
        return wait_until([&] { return find() == nullptr; });
    }

    QPoint middle(const QQuickItem* item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Lets the window draw what it has changed, so layouts are settled where a user would see
    // them before the pointer aims at an item: on a loaded machine a row laid out again by the
    // last step may not have been polished yet.
    void settle() const {
        bool drawn = false;
        const QMetaObject::Connection connection =
            QObject::connect(shown(), &QQuickWindow::frameSwapped, [&] { drawn = true; });
        shown()->update();
        wait_until([&] { return drawn; });
        QObject::disconnect(connection);
    }
    // A null item fails the test instead of aiming anywhere.
    void hover(const QQuickItem* item) const {
        if (!item) {
            ADD_FAILURE() << "nothing to aim at";
            return;
        }
        settle();
        QTest::mouseMove(shown(), middle(item));
    }
    void click(const QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const {
        hover(item);
        if (item)
            QTest::mouseClick(shown(), button, {}, middle(item));
    }
    // A click at a point of the item, in its own coordinates.
    void click_at(const QQuickItem* item, QPointF point) const {
        if (!item) {
            ADD_FAILURE() << "nothing to aim at";
            return;
        }
        settle();
        const QPoint at = item->mapToScene(point).toPoint();
        QTest::mouseMove(shown(), at);
        QTest::mouseClick(shown(), Qt::LeftButton, {}, at);
    }
    void type(const std::string& text) const {
        for (const char c : text)
            QTest::keyClick(shown(), c);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) const {
        QTest::keyClick(shown(), k, modifiers);
    }
    // One notch of the wheel over the item, towards the end of what it shows.
    void wheel_down(const QQuickItem* item) {
        settle();
        const QPointF at = middle(item);
        QWheelEvent event(at, shown()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // A flickable measures the wheel's speed by the events' times.
        wheel_time_ += 100;
        event.setTimestamp(wheel_time_);
        QCoreApplication::sendEvent(shown(), &event);
    }

    // A value of the window's QML globals (Theme, WindowState), read in its own engine.
    QVariant qml_value(const QString& expression) const {
        QQmlComponent reader(qmlEngine(root()));
        reader.setData(
            ("import QtQml\nimport Orilo\nQtObject { property var value: " + expression + " }")
                .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> read(reader.create());
        return read ? read->property("value") : QVariant();
    }

    // The seen item under the layer named so that holds a `key` property and a title text
    // (objectName `title_name`) reading `title`, or null.
    QQuickItem* titled_now(const QString& layer_name, const QString& title_name,
                           const QString& title, const char* key) const {
        QQuickItem* layer = named_now(layer_name);
        if (!layer)
            return nullptr;
        QQuickItem* title_text = find_seen(layer, [&](QQuickItem* item) {
            return item->objectName() == title_name && text_of(item) == title;
        });
        return title_text ? up_to(title_text, key) : nullptr;
    }
    // The sidebar row whose title reads so, or null.
    QQuickItem* sidebar_row_now(const QString& title) const {
        return titled_now("sidebar", "row_title", title, "kind");
    }
    QQuickItem* sidebar_row(const QString& title) const {
        QQuickItem* found = nullptr;
        wait_until([&] { return (found = sidebar_row_now(title)) != nullptr; });
        return found;
    }
    // The board's card of that title, or null.
    QQuickItem* card_now(const QString& title) const {
        return titled_now("board_layer", "title_text", title, "card_id");
    }
    QQuickItem* card(const QString& title) const {
        QQuickItem* found = nullptr;
        wait_until([&] { return (found = card_now(title)) != nullptr; });
        return found;
    }
    // The popup item of the open row menu or delete question.
    QQuickItem* menu_popup() const { return named("menu_layer"); }

    testing_support::TempDir dir_;
    testing::FakeOriloScenario scenario_;
    std::filesystem::path bin_, work_, data_dir_;
    ui::MainWindow* window_ = nullptr;
    quint64 wheel_time_ = 1000;
};

}  // namespace orilo::app
