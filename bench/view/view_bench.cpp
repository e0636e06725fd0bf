// The controller's rebuilds of the sidebar and the board with 5,000 conversations, and the
// main thread's cost of one streamed update at the start and at the end of a long answer.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "app/app.h"
#include "conversation/transcript_updates.h"
#include "runtime/worker_runtime.h"
#include "store/state_file.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;

// Qt keeps a reference to argc and argv for as long as the application lives, so they are static.
// The application is created on the first call, shared by the benches of the process and not
// deleted.
QGuiApplication& gui() {
    static int argc = 1;
    static char name[] = "view_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        // Qt reads the platform when the application is constructed, so this has to come first. It
        // lets the bench run without a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    return *application;
}

// Writes a state of `count` conversations in 20 projects into `dir`.
void write_bench_state(const fs::path& dir, int count) {
    // Benches in one process share this path, so whatever an earlier one left has to go first.
    fs::remove_all(dir);
    AppData data;
    data.projects.push_back({"general", "General", 1, true});
    for (int p = 1; p < 20; ++p)
        data.projects.push_back(
            {"p" + std::to_string(p), "Project " + std::to_string(p), TimeStamp(p + 1), true});
    for (int i = 0; i < count; ++i) {
        Conversation c;
        c.id = "c" + std::to_string(i);
        // Because 4 and 10 divide 20, column and archive flag follow from the project: the project
        // at index 7 gets conversations 7, 27, 47 and so on, all in column 3, and archived ones
        // fall only to the projects at index 0 and 10.
        c.project_id = data.projects[i % 20].id;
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
        std::fputs("view_bench: could not write the state\n", stderr);
        // Abort rather than return, because the callers get no status and would go on to load the
        // directory.
        std::abort();
    }
}

// The process id keeps simultaneous runs apart. Within a process the path stays the same, so two
// bench fixtures must not be alive at once.
fs::path bench_dir() {
    return fs::temp_directory_path() / ("orilo-view-bench-" + std::to_string(::getpid()));
}

// A controller on the bare window, over a state of `count` conversations in 20 projects.
struct Bench {
    fs::path dir = bench_dir();
    WorkerRuntime runtime;
    ui::MainWindow window;
    std::shared_ptr<App> app;

    // The state has to be on disk before Store::load reads it, and the application object exists
    // before the controller is created.
    explicit Bench(int count) {
        gui();
        write_bench_state(dir, count);
        app = App::create(window, runtime, Store::load(dir));
    }
    ~Bench() {
        // Both are let go here, ahead of the members' own destruction, while the window and
        // runtime given to App::create are still alive and the directory still exists.
        App::slot().reset();
        app.reset();
        fs::remove_all(dir);
    }
};

// Building the fixture happens before the loop and is not timed. The counter gives the title a new
// value each time, so a rebuild never meets the text it set before.
void RefreshSidebar(benchmark::State& state) {
    Bench bench(5000);
    int i = 0;
    for (auto _ : state) {
        // One title changes, so one row is set.
        bench.app->store().data.conversations[1].title = "Renamed " + std::to_string(i++);
        bench.app->workspace().refresh_sidebar();
    }
}
BENCHMARK(RefreshSidebar)->Unit(benchmark::kMillisecond);

// Makes the same title change as RefreshSidebar, so the two timings differ by the rebuild they
// call.
void RefreshBoard(benchmark::State& state) {
    Bench bench(5000);
    int i = 0;
    for (auto _ : state) {
        bench.app->store().data.conversations[1].title = "Renamed " + std::to_string(i++);
        bench.app->workspace().refresh_board();
    }
}
BENCHMARK(RefreshBoard)->Unit(benchmark::kMillisecond);

// The workspace alone over that state, with the transcripts and running turns it is linked to.
struct WorkspaceBench : Transcripts {
    fs::path dir = bench_dir();
    WorkerRuntime runtime;
    ui::MainWindow window;
    // Empty until the constructor has written the state that it loads.
    std::optional<Store> store;
    // Map nodes do not move when others are added, so references handed out by transcript() stay
    // valid while more transcripts are loaded. The transparent comparison allows lookup by
    // string_view without building a string.
    std::map<std::string, Transcript, std::less<>> transcripts;
    view::IdSet running;
    view::IdSet none;
    std::unique_ptr<WorkspaceController> workspace;

    // The workspace is handed the store and this object as its Transcripts, so the store is filled
    // first. The lists are refreshed here to keep their first build out of the timed loop.
    explicit WorkspaceBench(int count) {
        gui();
        write_bench_state(dir, count);
        store.emplace(Store::load(dir));
        workspace = std::make_unique<WorkspaceController>(
            window, runtime, QtMainThreadPoster{}, *store, *this, running, none, system_clock(),
            WorkspaceController::Limits{});
        workspace->refresh_lists();
    }
    ~WorkspaceBench() override {
        // The workspace goes first, while the store and the overrides below can still be used.
        workspace.reset();
        fs::remove_all(dir);
    }

    // Loads a transcript from the store on first request and returns the kept one afterwards, so
    // text appended during a stream is not replaced by a fresh load.
    Transcript& transcript(std::string_view id) override {
        auto open = transcripts.find(id);
        if (open == transcripts.end())
            open = transcripts.emplace(std::string(id), store->load_transcript(id)).first;
        return open->second;
    }
    // Only looks: a transcript that was not loaded yet gives null and is not read from the store.
    Transcript* open_transcript(std::string_view id) override {
        const auto open = transcripts.find(id);
        return open == transcripts.end() ? nullptr : &open->second;
    }
    // Closing, forgetting and saving do nothing, which keeps disk writes out of the timings and
    // leaves each loaded transcript in the map for StreamUpdates to use.
    void close_transcript(std::string_view) override {}
    void forget_transcript(std::string_view) override {}
    void save_state() override {}
    void save_transcript(std::string_view) override {}
    void save_without_waiting(std::string_view) override {}
};

// One whole stream of 4,000 updates per iteration; the counters are the mean cost of one
// update (transcript change and row update) over the first and the last 200.
void StreamUpdates(benchmark::State& state) {
    WorkspaceBench bench(50);
    constexpr int kUpdates = 4000;
    constexpr int kWindow = 200;
    double start_ns = 0;
    double end_ns = 0;
    for (auto _ : state) {
        bench.workspace->select_conversation("c" + std::to_string(state.iterations() % 40 + 1));
        const std::string id = *bench.store->data.settings.selected_conversation;
        // Relies on the selection having loaded the transcript through transcript(); at() throws
        // if it did not. The reference is used for the whole stream, which works because nothing
        // here erases from the map.
        Transcript& transcript = bench.transcripts.at(id);
        // The conversation counts as running from before the user item until the last update, then
        // is taken out again below.
        bench.running.insert(id);
        bench.workspace->sync_items(id, conversation::append_user_item(transcript, "Explain it"));
        for (int u = 0; u < kUpdates; ++u) {
            std::string chunk = "word" + std::to_string(u % 97) + " ";
            // Every 40th update ends a paragraph, the first at u = 39, so the 4,000 updates hold
            // 100 such breaks.
            if (u % 40 == 39)
                chunk += "\n\n";
            // Ten code blocks come at u = 200, 600 and so on up to 3800. The first window (0 to
            // 199) therefore has none and the last (3800 to 3999) has one.
            if (u % 400 == 200)
                chunk += "\n\n```cpp\nint x = 1;\n```\n\n";
            // The chunk is built before the clock starts, so only the append and the row update
            // are measured.
            const auto t0 = std::chrono::steady_clock::now();
            bench.workspace->sync_items(id, conversation::append_answer_text(transcript, chunk));
            const auto ns =
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0)
                    .count();
            if (u < kWindow)
                start_ns += ns;
            if (u >= kUpdates - kWindow)
                end_ns += ns;
        }
        bench.running.erase(id);
    }
    // Both sums cover kWindow updates per iteration: 3 iterations give 600, so a sum of 12,000,000
    // ns is 20,000 ns, or 20 us, per update.
    const double updates = double(state.iterations()) * kWindow;
    state.counters["start_us_per_update"] = start_ns / updates / 1000;
    state.counters["end_us_per_update"] = end_ns / updates / 1000;
}
// The iteration count is fixed, since a single iteration is already a whole stream.
BENCHMARK(StreamUpdates)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orilo::app
