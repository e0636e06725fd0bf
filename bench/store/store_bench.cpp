// kanban_layout and Store::load over 50 projects and a growing number of conversations;
// both should grow linearly with the conversations.

#include <benchmark/benchmark.h>

#include "store/kanban_layout.h"
#include "store/state_file.h"
#include "store/store.h"
#include "support/temp_dir.h"

namespace orilo {
namespace {

// Counts the general project too: the loop in sample() starts at 1 and adds 49 more.
constexpr int kProjects = 50;

AppData sample(int conversations) {
    AppData d;
    d.projects.push_back({"general", "General", 1, true});
    for (int p = 1; p < kProjects; ++p) {
        d.projects.push_back(
            {"project-" + std::to_string(p), "Project " + std::to_string(p), TimeStamp(p), true});
    }
    for (int i = 0; i < conversations; ++i) {
        Conversation c;
        c.id = "18c4f2a9b3e" + std::to_string(100000000000 + i);
        // Deals the conversations out in turn, so with 1,250 of them each project gets 25.
        c.project_id = d.projects[static_cast<std::size_t>(i % kProjects)].id;
        c.title = "Conversation " + std::to_string(i);
        c.description =
            i % 3 == 0 ? "" : (i % 3 == 1 ? "Short note" : "A longer description\nover two lines");
        c.column = static_cast<Column>(i % 4);
        c.workdir = "/home/ana/src/repo-" + std::to_string(i % 11);
        c.created_at = 1700000000000u + static_cast<TimeStamp>(i);
        // The factor scatters the update times against the order of creation: the first three lie
        // 0, 920 and 840 after the first creation. Sorting by them is then real work. At 20,000
        // conversations the product is about 158 million, well within an int.
        c.updated_at = c.created_at + static_cast<TimeStamp>((i * 7919) % 1000);
        c.archived = i % 17 == 0;
        d.conversations.push_back(c);
    }
    return d;
}

void BM_KanbanLayout(benchmark::State& state) {
    const AppData d = sample(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(kanban_layout(d.projects, d.conversations, std::nullopt,
                                               BoardEditor::new_card("project-3")));
    }
    // The fit requested with Complexity(oN) below needs this size for each run.
    state.SetComplexityN(state.range(0));
}

void BM_KanbanLayoutFiltered(benchmark::State& state) {
    const AppData d = sample(static_cast<int>(state.range(0)));
    // The filter matches one conversation in 50, so this shows mainly what it costs to pass over
    // the others.
    const std::optional<std::string> filter = "project-7";
    for (auto _ : state) {
        benchmark::DoNotOptimize(kanban_layout(d.projects, d.conversations, filter, {}));
    }
    state.SetComplexityN(state.range(0));
}

void BM_StoreLoad(benchmark::State& state) {
    const testing_support::TempDir dir;
    // Written once, before the loop, so the timing covers loading alone. The directory object must
    // live as long as the loop reads from it.
    if (!write_state(dir / "state.json", sample(static_cast<int>(state.range(0)))).ok()) {
        state.SkipWithError("could not write state.json");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Store::load(dir.path()));
    state.SetComplexityN(state.range(0));
}

// The sizes double from step to step, so with linear growth each time should be about twice the
// one before.
BENCHMARK(BM_KanbanLayout)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_KanbanLayoutFiltered)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_StoreLoad)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace orilo
