// How the sidebar and board rebuilds grow with the number of conversations (fitted as O(N)
// from 1,250 to 20,000), also when a project's cards go, and the cost of filling the
// sidebar's kept model at once, bare and with a Column of delegates over it as the sidebar
// has.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/app.h"
#include "runtime/worker_runtime.h"
#include "store/state_file.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;

QGuiApplication& gui() {
    static int argc = 1;
    static char name[] = "rows_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    return *application;
}

// A controller on the bare window, over `count` conversations in 50 projects, every project
// and the archive expanded.
struct Bench {
    fs::path dir;
    WorkerRuntime runtime;
    ui::MainWindow window;
    std::shared_ptr<App> app;

    explicit Bench(int count) {
        gui();
        dir = fs::temp_directory_path() / ("orilo-rows-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        AppData data;
        data.projects.push_back({"general", "General", 1, true});
        for (int p = 1; p < 50; ++p)
            data.projects.push_back(
                {"p" + std::to_string(p), "Project " + std::to_string(p), TimeStamp(p + 1), true});
        for (int i = 0; i < count; ++i) {
            Conversation c;
            c.id = "c" + std::to_string(i);
            c.project_id = data.projects[static_cast<std::size_t>(i % 50)].id;
            c.title = "Conversation " + std::to_string(i);
            c.description = i % 3 ? "" : "A description that is long enough to wrap twice";
            c.workdir = "/srv/work/" + std::to_string(i % 50);
            c.column = static_cast<Column>(i % 4);
            c.created_at = c.updated_at = 1'700'000'000'000 + TimeStamp(i) * 1000;
            c.archived = i % 10 == 0;
            data.conversations.push_back(std::move(c));
        }
        data.settings.archived_expanded = true;
        data.settings.selected_conversation = "c1";
        data.settings.language = "en";
        // A bench over an empty store would measure nothing.
        if (!write_state(dir / "state.json", data)) {
            std::fputs("rows_bench: could not write the state\n", stderr);
            std::abort();
        }
        app = App::create(window, runtime, Store::load(dir));
    }
    ~Bench() {
        App::slot().reset();
        app.reset();
        fs::remove_all(dir);
    }
};

const std::vector<std::int64_t> kCounts = {1250, 2500, 5000, 10000, 20000};

// One title changes per rebuild, so one row is set.
void RefreshSidebar(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        bench.app->store().data.conversations[1].title = "Renamed " + std::to_string(i++);
        bench.app->workspace().refresh_sidebar();
        // What the event loop does after each rebuild: the replaced models go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RefreshSidebar)
    ->ArgsProduct({kCounts})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void RefreshBoard(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        bench.app->store().data.conversations[1].title = "Renamed " + std::to_string(i++);
        bench.app->workspace().refresh_board();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RefreshBoard)
    ->ArgsProduct({kCounts})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// One project's cards, one in 50 and spread over the whole board, go at once: a project
// deleted with its conversations.
void RefreshBoardAfterADelete(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    std::vector<Conversation>& conversations = bench.app->store().data.conversations;
    const std::vector<Conversation> all = conversations;
    std::vector<Conversation> fewer = all;
    std::erase_if(fewer, [](const Conversation& c) { return c.project_id == "p7"; });
    for (auto _ : state) {
        state.PauseTiming();
        conversations = all;
        bench.app->workspace().refresh_board();
        conversations = fewer;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        bench.app->workspace().refresh_board();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RefreshBoardAfterADelete)
    ->ArgsProduct({kCounts})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// A Column of plain delegates over the sidebar's model, as the sidebar's list has.
struct SidebarView {
    QQmlEngine engine;
    std::unique_ptr<QObject> root;

    explicit SidebarView(ui::MainWindow& window) {
        engine.rootContext()->setContextProperty(QStringLiteral("main_window"), &window);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Window {
                width: 300; height: 800
                Flickable {
                    anchors.fill: parent
                    contentHeight: entries.implicitHeight
                    Column {
                        id: entries
                        width: parent.width
                        spacing: 2
                        Repeater {
                            model: main_window.conversations
                            delegate: Rectangle {
                                required property string title
                                width: 300; height: 30
                                Text { text: parent.title }
                            }
                        }
                    }
                }
            })",
                          QUrl());
        root.reset(component.create());
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::abort();
        }
    }
};

// The whole sidebar of 5,000 conversations filled into the empty model: what start-up does.
void FillSidebar(benchmark::State& state, bool with_view) {
    Bench bench(5000);
    std::unique_ptr<SidebarView> view;
    if (with_view)
        view = std::make_unique<SidebarView>(bench.window);
    std::vector<Conversation> all = bench.app->store().data.conversations;
    std::vector<Project> projects = bench.app->store().data.projects;
    for (auto _ : state) {
        state.PauseTiming();
        bench.app->store().data.conversations.clear();
        bench.app->store().data.projects.clear();
        bench.app->workspace().refresh_sidebar();
        bench.app->store().data.conversations = all;
        bench.app->store().data.projects = projects;
        QCoreApplication::processEvents();
        state.ResumeTiming();
        bench.app->workspace().refresh_sidebar();
    }
}
BENCHMARK_CAPTURE(FillSidebar, bare, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FillSidebar, column_of_delegates, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace orilo::app
