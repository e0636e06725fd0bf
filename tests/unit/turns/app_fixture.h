#pragma once

// The controller on the bare window interface (no QML), with a temporary data folder, for
// the tests of conversation turns and of the project and conversation operations.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <memory>

#include "app/agent_handle.h"
#include "app/app.h"
#include "app/row_variants.h"
#include "i18n/languages.h"
#include "runtime/worker_runtime.h"
#include "store/state_file.h"
#include "store/transcript_file.h"
#include "support/temp_dir.h"

namespace orilo::testing {

inline Conversation make_conversation(std::string id, std::string project, std::string title,
                                      TimeStamp created) {
    Conversation c;
    c.id = std::move(id);
    c.project_id = std::move(project);
    c.title = std::move(title);
    c.created_at = created;
    c.updated_at = created;
    return c;
}

class AppFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        app::App::slot().reset();
        app_.reset();
        i18n::set_current_language("en");
    }

    void start(AppData data, app::App::Options options = {}) {
        data_dir = temp.folder("data");
        ASSERT_TRUE(write_state(data_dir / "state.json", data));
        app_ = app::App::create(window_, runtime_, Store::load(data_dir), std::move(options));
    }
    // Two projects, three conversations (one archived), "c1" selected.
    void start() { start(sample()); }
    static AppData sample() {
        AppData data;
        data.projects = {{"general", "General", 1, true}, {"p2", "Work", 2, true}};
        data.conversations = {make_conversation("c1", "general", "New conversation", 10),
                              make_conversation("c2", "p2", "Hello", 20),
                              make_conversation("c3", "p2", "Old", 5)};
        data.conversations[2].archived = true;
        data.settings.selected_conversation = "c1";
        data.settings.language = "en";
        return data;
    }

    app::App& app() { return *app_; }
    Store& store() { return app_->store(); }
    Conversation& conversation(std::string_view id) { return *store().find_conversation(id); }
    AppData saved_state() const { return read_state(data_dir / "state.json").value(); }

    ui::ListModel& sidebar() { return *static_cast<ui::ListModel*>(window_.conversations()); }
    // The sidebar row's value of `role` for the row of `kind` and `id`; invalid when none.
    QVariant sidebar_value(int kind, const std::string& id, const char* role) {
        const QList<QByteArray>& roles = app::conversation_roles().names();
        for (int i = 0; i < sidebar().count(); ++i) {
            const auto& row = sidebar().row(i);
            if (row[roles.indexOf("kind")].toInt() == kind &&
                row[roles.indexOf("id")].toString() == QString::fromStdString(id))
                return row[roles.indexOf(role)];
        }
        return {};
    }

    template <typename F>
    static bool wait_for(F&& done) {
        return QTest::qWaitFor(std::forward<F>(done), 10'000);
    }

    testing_support::TempDir temp;
    std::filesystem::path data_dir;
    WorkerRuntime runtime_;
    ui::MainWindow window_;
    std::shared_ptr<app::App> app_;
};

}  // namespace orilo::testing
