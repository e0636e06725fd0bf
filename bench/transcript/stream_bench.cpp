// transcript-stream-bench: what a streaming answer costs the main thread of the whole program
// (the controller, the Markdown conversion, the list models and the screens), with fake-orilo
// as the terminal client over real pipes. Run it on an X server:
//
//   xvfb-run -a -s "-screen 0 1280x820x24" build/bench/transcript/transcript-stream-bench
//       [blocks] [paragraph] [code] [table] [flood] [piece-<shape>-<MiB>]
//
// A shape is a 200 KiB answer streamed in 100-byte pieces, 50 a second; the flood is 100,000
// one-character pieces sent as fast as the pipe takes them; piece-blocks-4 is an answer of
// 4 MiB of the blocks shape sent as one piece. Each runs in a process of its own.
// Reported: the CPU time per piece, of the main thread and of the whole process, while the
// answer grows through 10-20 KiB and through its last 10 KiB, their ratios, and the share of a
// core the main thread and the whole process take meanwhile; the frames while it streams (median,
// 99th percentile, longest) against the times the answer's row was set; the longest the event loop
// kept a 10 ms timer waiting from the first piece until half a second after the turn (how long an
// input would have waited); the frames the window draws in the two seconds after that; and, for an
// answer in one piece, how long after the turn the window went on drawing or the process working.

#include <stdlib.h>

#include <QAbstractEventDispatcher>
#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "answers.h"
#include "app/app.h"
#include "app/program.h"
#include "measures.h"
#include "program_child.h"

using nlohmann::json;

namespace orilo::bench {
namespace {

constexpr std::size_t kAnswerSize = 200 * 1024;
constexpr std::size_t kPiece = 100;
constexpr int kPieceGapMs = 20;
constexpr std::size_t kFloodPieces = 100'000;

double now_ms() {
    return to_ms(monotonic_ns());
}

// "piece-<shape>-<N>": an answer of N MiB in one piece; 0 for other names.
std::size_t huge_piece_mib(const std::string& name) {
    if (!name.starts_with("piece-"))
        return 0;
    const std::size_t dash = name.rfind('-');
    return static_cast<std::size_t>(std::atoi(name.c_str() + dash + 1));
}

json delta(std::string text) {
    return {{"notify", "orilo/assistant-delta"},
            {"params", {{"sessionId", "sess-1"}, {"text", std::move(text)}}}};
}

// The pieces the fake client sends in answer to the prompt, and their size.
json prompt_actions(const std::string& name, std::size_t& piece) {
    json actions = json::array();
    if (const std::size_t mib = huge_piece_mib(name); mib > 0) {
        // The whole answer as one piece.
        Shape shape = Shape::Blocks;
        shape_of(name.substr(name.find('-') + 1, name.rfind('-') - name.find('-') - 1), shape);
        piece = 1;
        actions.push_back(delta(answer(shape, mib * 1024 * 1024)));
    } else if (name == "flood") {
        piece = 1;
        const std::string text = answer(Shape::Blocks, kFloodPieces);
        // One character a piece: a piece never splits a UTF-8 sequence.
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = at + 1;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            actions.push_back(delta(text.substr(at, end - at)));
            at = end;
        }
    } else {
        Shape shape = Shape::Blocks;
        shape_of(name, shape);
        piece = kPiece;
        const std::string text = answer(shape, kAnswerSize);
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = std::min(text.size(), at + kPiece);
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            actions.push_back(delta(text.substr(at, end - at)));
            actions.push_back({{"sleep_ms", kPieceGapMs}});
            at = end;
        }
    }
    actions.push_back({{"result", {{"stopReason", "end_turn"}}}});
    return actions;
}

struct Sample {
    double at;
    std::size_t size;  // bytes of the answer
    // The main thread's CPU time so far, ms: drawing included (the software scene graph draws
    // on it), whatever the event loop was doing.
    double cpu;
    double process;  // the process's CPU time so far, ms
};

// Watches the running program from inside: frames, the main thread's CPU time, the answer.
class Meter {
  public:
    Meter(ui::MainWindow& window, std::string name, std::size_t piece)
        : window_(window), name_(std::move(name)), piece_(piece) {
        QQuickWindow* shown = window.window();
        frames_ = new FrameMeter(*shown);
        // Sampled each time the loop is about to wait: the answer's size and the CPU spent.
        QAbstractEventDispatcher* dispatcher =
            QAbstractEventDispatcher::instance(QThread::currentThread());
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, shown,
                         [this] { sample(); });
        QAbstractItemModel* items = window.items();
        QObject::connect(items, &QAbstractItemModel::dataChanged, shown,
                         [this, items](const QModelIndex& first) {
                             if (first.row() == items->rowCount() - 1 && streaming_)
                                 ++row_sets_;
                             sample();
                         });
        // A timer due every 10 ms: how late it comes is how long an input would wait.
        auto* probe = new QTimer(shown);
        probe->setTimerType(Qt::PreciseTimer);
        QObject::connect(probe, &QTimer::timeout, shown, [this] {
            const double now = now_ms();
            if (streaming_ || (ended_ > 0 && idle_from_ == 0))
                stall_max_ = std::max(stall_max_, now - last_probe_);
            last_probe_ = now;
        });
        probe->start(10);
        QTimer::singleShot(1500, shown, [this] { start(); });
    }

  private:
    std::size_t answer_size() const {
        std::shared_ptr<app::App> app = app::App::slot();
        if (!app)
            return 0;
        const auto open = app->transcripts().find("c1");
        if (open == app->transcripts().end() || open->second.items.empty())
            return 0;
        const auto* answer = open->second.items.back().get_if<AssistantItem>();
        return answer ? answer->text.size() : 0;
    }

    void sample() {
        if (!streaming_)
            return;
        const std::size_t size = answer_size();
        if (samples_.empty() || size != samples_.back().size)
            samples_.push_back({now_ms(), size, to_ms(thread_cpu_ns()), to_ms(cpu_ns())});
    }

    void start() {
        streaming_ = true;
        started_ = now_ms();
        app::App::with_app([](app::App& app) { app.turns().send_message("Stream the answer"); });
        auto* poll = new QTimer(window_.window());
        QObject::connect(poll, &QTimer::timeout, window_.window(), [this, poll] {
            const std::shared_ptr<app::App> app = app::App::slot();
            if (!app || app->turns().running_ids().contains("c1") || samples_.empty())
                return;
            poll->stop();
            sample();
            streaming_ = false;
            ended_ = now_ms();
            watch_after_turn();
            QTimer::singleShot(500, window_.window(), [this] {
                idle_from_ = now_ms();
                QTimer::singleShot(watch_ms() - 500, window_.window(), [this] { finish(); });
            });
        });
        poll->start(20);
    }

    // An answer in one piece is still being let into the list and measured after the turn: it
    // is watched long enough to see when that ends.
    int watch_ms() const { return huge_piece_mib(name_) > 0 ? 15000 : 2500; }

    // The whole process's CPU time in each tenth of a second after the turn: a worker still
    // converting keeps the window from being still as much as the main thread does.
    void watch_after_turn() {
        slots_after_turn_.clear();
        auto* slot = new QTimer(window_.window());
        QObject::connect(slot, &QTimer::timeout, window_.window(),
                         [this, last = to_ms(cpu_ns())]() mutable {
                             const double cpu = to_ms(cpu_ns());
                             slots_after_turn_.push_back({now_ms(), cpu - last});
                             last = cpu;
                         });
        slot->start(kSlotMs);
    }

    // The time from the turn's end until the window went still: the start of the first
    // second in which it drew no frame and the process worked no more than a twentieth of a
    // core in each slot. The time watched, if it never did.
    double still_after_turn_s(const std::vector<double>& swaps) const {
        constexpr std::size_t kStillSlots = 1000 / kSlotMs;
        double from = ended_;
        std::size_t still = 0;
        auto swap = std::lower_bound(swaps.begin(), swaps.end(), ended_);
        for (const auto& [at, cpu] : slots_after_turn_) {
            bool drew = false;
            for (; swap != swaps.end() && *swap <= at; ++swap)
                drew = true;
            if (drew || cpu > kSlotMs / 20.0) {
                still = 0;
                from = at;
            } else if (++still == kStillSlots) {
                return (from - ended_) / 1000;
            }
        }
        return (now_ms() - ended_) / 1000;
    }

    // What the stream cost while the answer grew from `from` to `to` bytes.
    struct Cost {
        double per_piece_ms = 0;          // the main thread's CPU time per piece
        double process_per_piece_ms = 0;  // the same for every thread of the process
        double core_share = 0;            // the main thread's CPU time over the time that passed
        double process_share = 0;         // the same for every thread of the process
    };
    Cost cost_between(std::size_t from, std::size_t to) const {
        const auto at = [&](std::size_t size) {
            return std::find_if(samples_.begin(), samples_.end(),
                                [&](const Sample& s) { return s.size >= size; });
        };
        const auto a = at(from);
        const auto b = at(to);
        if (a == samples_.end() || b == samples_.end() || b->size <= a->size || b->at <= a->at)
            return {};
        const double pieces = static_cast<double>(b->size - a->size) / static_cast<double>(piece_);
        return {(b->cpu - a->cpu) / pieces, (b->process - a->process) / pieces,
                (b->cpu - a->cpu) / (b->at - a->at), (b->process - a->process) / (b->at - a->at)};
    }

    void finish() {
        std::vector<double> swaps;
        for (const std::int64_t at : frames_->swaps())
            swaps.push_back(static_cast<double>(at) / 1e6);
        const double first = samples_.front().at;
        std::vector<double> frames;
        std::size_t frames_streaming = 0;
        std::size_t idle_frames = 0;
        for (std::size_t i = 0; i < swaps.size(); ++i) {
            if (swaps[i] >= first && swaps[i] <= ended_) {
                ++frames_streaming;
                if (i > 0 && swaps[i - 1] >= first)
                    frames.push_back(swaps[i] - swaps[i - 1]);
            }
            if (swaps[i] >= idle_from_ && swaps[i] < idle_from_ + 2000)
                ++idle_frames;
        }
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        const auto pick = [&](double q) {
            return sorted.empty() ? 0.0
                                  : sorted[std::min(sorted.size() - 1,
                                                    static_cast<std::size_t>(q * sorted.size()))];
        };
        const std::size_t size = samples_.back().size;
        const std::size_t small_to = 20 * 1024;
        const Cost small = cost_between(small_to / 2, small_to);
        const Cost large = cost_between(size - 10 * 1024, size);
        const json out = {
            {"shape", name_},
            {"answer_bytes", size},
            {"pieces", size / piece_},
            {"stream_s", (ended_ - first) / 1000},
            {"cpu_ms_per_piece_10_20k", small.per_piece_ms},
            {"cpu_ms_per_piece_last_10k", large.per_piece_ms},
            {"ratio", small.per_piece_ms > 0 ? large.per_piece_ms / small.per_piece_ms : 0},
            {"process_ms_per_piece_10_20k", small.process_per_piece_ms},
            {"process_ms_per_piece_last_10k", large.process_per_piece_ms},
            {"process_ratio", small.process_per_piece_ms > 0
                                  ? large.process_per_piece_ms / small.process_per_piece_ms
                                  : 0},
            {"core_share_10_20k", small.core_share},
            {"core_share_last_10k", large.core_share},
            {"process_share_10_20k", small.process_share},
            {"process_share_last_10k", large.process_share},
            {"frames", frames_streaming},
            {"row_sets", row_sets_},
            {"frame_p50_ms", pick(0.5)},
            {"frame_p99_ms", pick(0.99)},
            {"frame_max_ms", sorted.empty() ? 0.0 : sorted.back()},
            {"frames_over_50ms",
             std::count_if(frames.begin(), frames.end(), [](double f) { return f > 50; })},
            {"idle_frames_2s", idle_frames},
            {"still_after_turn_s", still_after_turn_s(swaps)},
            {"watched_after_turn_s", (now_ms() - ended_) / 1000},
            {"stall_max_ms", stall_max_},
            {"rss_kib", rss_kib()}};
        std::printf("%s\n", out.dump().c_str());
        std::fflush(stdout);
        QGuiApplication::quit();
    }

    ui::MainWindow& window_;
    std::string name_;
    std::size_t piece_;
    FrameMeter* frames_ = nullptr;  // the window's child
    bool streaming_ = false;
    std::vector<Sample> samples_;
    std::size_t row_sets_ = 0;
    double started_ = 0, ended_ = 0, idle_from_ = 0;
    static constexpr int kSlotMs = 100;
    std::vector<std::pair<double, double>> slots_after_turn_;  // a slot's end, its CPU time (ms)
    double last_probe_ = 0, stall_max_ = 0;  // the probe timer's last firing, its longest gap
};

int run_child(const std::string& name, char* program) {
    ProgramChild child("Streaming");
    std::size_t piece = kPiece;
    const json actions = prompt_actions(name, piece);
    std::unique_ptr<Meter> meter;
    return child.run("transcript-stream-bench", program, actions, [&](ui::MainWindow& window) {
        meter = std::make_unique<Meter>(window, name, piece);
    });
}

}  // namespace
}  // namespace orilo::bench

int main(int argc, char** argv) {
    using namespace orilo::bench;
    if (argc == 3 && std::string(argv[1]) == "--child")
        return run_child(argv[2], argv[0]);
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i)
        names.emplace_back(argv[i]);
    if (names.empty())
        names = {"blocks",
                 "paragraph",
                 "code",
                 "table",
                 "flood",
                 "piece-blocks-1",
                 "piece-blocks-4",
                 "piece-blocks-10",
                 "piece-paragraph-1",
                 "piece-paragraph-4",
                 "piece-paragraph-10"};
    int failed = 0;
    for (const std::string& name : names) {
        Shape shape;
        if (name != "flood" && huge_piece_mib(name) == 0 && !shape_of(name, shape)) {
            std::fprintf(stderr, "transcript-stream-bench: no shape %s\n", name.c_str());
            return 2;
        }
        const std::string result = child_result(name);
        if (result.empty()) {
            std::fprintf(stderr, "transcript-stream-bench: %s gave no result\n", name.c_str());
            ++failed;
            continue;
        }
        std::printf("%s", result.c_str());
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}
