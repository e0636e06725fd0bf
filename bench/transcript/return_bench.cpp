// message-return-bench: how long the user waits, after typing a message in the composer and
// pressing Return, for the frame that shows it. The whole program runs with fake-orilo as the
// terminal client over real pipes; the keys go to the real window. Run it on an X server:
//
//   xvfb-run -a -s "-screen 0 1280x820x24" build/bench/transcript/message-return-bench
//       [--runs N] [new] [first] [next] [many] [long]
//
// new: the first message of a conversation without a transcript (the client starts); first: the
// first message of this run in a conversation of 30 earlier turns (the client starts); next: a
// message in that conversation once a turn has ended (the client runs); many: as first, beside
// 5,000 other conversations in 50 projects; long: a message of one unbroken MiB (a base64
// run) left as the draft at start and sent as it is. Each run is a process of its own.
// Reported per case: the median and range of the time from the Return key to the swap of the
// first frame that shows the message in the list, and of the main thread's CPU time
// meanwhile; for long, also the longest an input waited from start to 3 s after the message
// showed (a 10 ms timer's longest gap).

#include <stdlib.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/program.h"
#include "measures.h"
#include "program_child.h"
#include "store/transcript_file.h"
#include "support/seen_items.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace orilo::bench {
namespace {

using testing_support::find_seen;

constexpr int kHistoryTurns = 30;
constexpr int kOtherConversations = 5000;
const char* const kMessage = "Run the tests again and tell me what failed";

QString long_word() {
    const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    QString word;
    word.reserve(1 << 20);
    for (int i = 0; word.size() < (1 << 20); ++i)
        word += letters[(i * 7919) % letters.size()];
    return word;
}

QQuickItem* named(QQuickItem* root, const QString& name) {
    return find_seen(root, [&](QQuickItem* item) { return item->objectName() == name; });
}

// The message list's text of the user's message, laid out inside the list's view: a short one
// is a text item, a long one the pieces of one.
bool message_shown(QQuickItem* root, const QString& message) {
    const bool pieced = message.size() > 2000;
    const char* name = pieced ? "message_pieces" : "message_text";
    const char* property = pieced ? "content" : "text";
    QQuickItem* list = find_seen(root, [](QQuickItem* item) {
        return item->inherits("QQuickListView") && item->property("conversation_pane").isValid();
    });
    if (!list)
        return false;
    const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    return find_seen(list, [&](QQuickItem* item) {
               if (item->objectName() != QLatin1String(name) ||
                   item->property(property).toString() != message || item->width() <= 0 ||
                   item->height() <= 0)
                   return false;
               return view.intersects(
                   item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
           }) != nullptr;
}

Transcript history() {
    Transcript t;
    for (int i = 0; i < kHistoryTurns; ++i) {
        const std::string n = std::to_string(i);
        t.items.emplace_back(UserItem{"Question " + n + ": why does the build fail?", 1});
        std::string log;
        for (int line = 0; line < 20; ++line)
            log += "[" + std::to_string(line) + "/20] Building CXX object part_" + n + ".cpp.o\n";
        t.items.emplace_back(ToolItem{"t" + n, "bash", "make -j4", ToolStatus::Done, log, ""});
        t.items.emplace_back(AssistantItem{
            "Answer " + n +
                ". The linker cannot find the symbol.\n\nIt was renamed in the last commit; the "
                "header still declares the old name, so every caller compiles but nothing "
                "links.\n\n```sh\nmake -j4 && ctest\n```\n\n- rename the declaration\n- build "
                "again",
            2});
    }
    return t;
}

// Types into the real composer and times Return to the frame that shows the message.
class Driver {
  public:
    Driver(ui::MainWindow& window, std::string name, fs::path gate)
        : window_(window),
          name_(std::move(name)),
          gate_(std::move(gate)),
          message_(name_ == "long" ? long_word() : QString::fromLatin1(kMessage)) {
        QQuickWindow* shown = window.window();
        frames_ = new FrameMeter(*shown);
        auto* probe = new QTimer(shown);
        probe->setTimerType(Qt::PreciseTimer);
        QObject::connect(probe, &QTimer::timeout, shown, [this] {
            const std::int64_t now = monotonic_ns();
            if (last_probe_ns_ && !done_)
                stall_max_ns_ = std::max(stall_max_ns_, now - last_probe_ns_);
            last_probe_ns_ = now;
        });
        probe->start(10);
        QObject::connect(shown, &QQuickWindow::afterAnimating, shown, [this] {
            // What this frame will draw: the items as they are now, laid out.
            if (waiting_ && !shown_in_frame_ &&
                message_shown(window_.window()->contentItem(), message_))
                shown_in_frame_ = true;
        });
        QObject::connect(frames_, &FrameMeter::swapped, shown, [this](std::int64_t at) {
            if (waiting_ && shown_in_frame_ && at > pressed_ns_) {
                waiting_ = false;
                const double cpu_ms = to_ms(thread_cpu_ns() - pressed_cpu_ns_);
                finish(to_ms(at - pressed_ns_), cpu_ms);
            }
        });
        QTimer::singleShot(1500, shown, [this] { begin(); });
    }

  private:
    QQuickWindow* shown() const { return window_.window(); }

    bool running() const {
        const std::shared_ptr<app::App> app = app::App::slot();
        return app && app->turns().running_ids().contains("c1");
    }

    void after(int ms, std::function<void()> then) { QTimer::singleShot(ms, shown(), then); }

    // Waits (at most 20 s) until the turn has ended, then settles.
    void after_turn(std::function<void()> then, int waited = 0) {
        if (running() && waited < 20000) {
            after(20, [this, then, waited] { after_turn(then, waited + 20); });
            return;
        }
        after(1000, then);
    }

    void type(const QString& text) {
        QQuickItem* input = named(shown()->contentItem(), QStringLiteral("composer_input"));
        if (!input) {
            fail("no composer");
            return;
        }
        const QPointF at = input->mapToScene(QPointF(input->width() / 2, input->height() / 2));
        QTest::mouseClick(shown(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        for (const QChar c : text)
            QTest::keyClick(shown(), c.toLatin1());
    }

    void begin() {
        if (name_ == "long") {
            // The draft is there at start: the composer is clicked only for the focus.
            QQuickItem* box = named(shown()->contentItem(), QStringLiteral("composer_box"));
            if (!box) {
                fail("no composer");
                return;
            }
            const QPointF at = box->mapToScene(QPointF(box->width() / 2, box->height() / 2));
            QTest::mouseClick(shown(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
            after(500, [this] { press_return(); });
            return;
        }
        if (name_ == "next") {
            type(QStringLiteral("Start with the build"));
            after(300, [this] {
                QTest::keyClick(shown(), Qt::Key_Return);
                after_turn([this] { measure(); });
            });
            return;
        }
        measure();
    }

    void measure() {
        type(message_);
        // Let the typing draw, so the frame after Return is the message's.
        after(500, [this] { press_return(); });
    }

    void press_return() {
        waiting_ = true;
        shown_in_frame_ = false;
        pressed_cpu_ns_ = thread_cpu_ns();
        pressed_ns_ = monotonic_ns();
        QTest::keyClick(shown(), Qt::Key_Return);
        after(10000, [this] {
            if (waiting_)
                fail("the message was never shown");
        });
    }

    void finish(double return_ms, double cpu_ms) {
        testing_support::write_file(gate_, "");
        if (name_ == "long") {
            // The rest of the message is cut into pieces over the next frames.
            after(3000, [this, return_ms, cpu_ms] {
                done_ = true;
                report(return_ms, cpu_ms);
            });
            return;
        }
        report(return_ms, cpu_ms);
    }

    void report(double return_ms, double cpu_ms) {
        json out = {{"case", name_}, {"return_to_frame_ms", return_ms}, {"return_cpu_ms", cpu_ms}};
        if (name_ == "long")
            out["stall_max_ms"] = to_ms(stall_max_ns_);
        // The turn ends before the window closes, so the client is not stopped mid-answer.
        after_turn([this, out] {
            std::printf("%s\n", out.dump().c_str());
            std::fflush(stdout);
            QGuiApplication::quit();
        });
    }

    void fail(const char* why) {
        std::printf("%s\n", json{{"case", name_}, {"error", why}}.dump().c_str());
        std::fflush(stdout);
        QGuiApplication::quit();
    }

    ui::MainWindow& window_;
    std::string name_;
    fs::path gate_;                 // written once the message is shown: the client answers then
    FrameMeter* frames_ = nullptr;  // the window's child
    QString message_;
    bool waiting_ = false;
    bool shown_in_frame_ = false;
    bool done_ = false;
    std::int64_t last_probe_ns_ = 0;
    std::int64_t stall_max_ns_ = 0;  // the probe timer's longest gap
    std::int64_t pressed_ns_ = 0;
    std::int64_t pressed_cpu_ns_ = 0;
};

int run_child(const std::string& name, char* program) {
    ProgramChild child("The build");
    fs::create_directories(child.data() / "transcripts");
    if (name != "new" && name != "long") {
        if (auto written = write_transcript(child.data() / "transcripts/c1.json", history());
            !written) {
            std::fprintf(stderr, "message-return-bench: cannot write the transcript\n");
            return 1;
        }
    }
    const json answer = {{"notify", "orilo/assistant-delta"},
                         {"params", {{"sessionId", "sess-1"}, {"text", "All 868 tests passed."}}}};
    // The measured prompt is answered once the bench has seen the message: what the client
    // sends after that is not what the user waited for.
    const fs::path shown = child.folder() / "shown";
    const json answered = {answer, {{"result", {{"stopReason", "end_turn"}}}}};
    const json gated = {
        {{"wait_file", shown.string()}}, answer, {{"result", {{"stopReason", "end_turn"}}}}};
    const json prompts = name == "next" ? json{answered, gated} : json{gated};
    if (name == "long")
        child.state()["conversations"][0]["description"] = long_word().toStdString();
    if (name == "many") {
        // Beside 5,000 other conversations in 50 projects, as a user who keeps them has.
        json& state = child.state();
        for (int p = 1; p < 50; ++p)
            state["projects"].push_back({{"id", "p" + std::to_string(p)},
                                         {"name", "Project " + std::to_string(p)},
                                         {"created_at", 1 + p},
                                         {"expanded", true}});
        for (int i = 0; i < kOtherConversations; ++i) {
            json c = {
                {"id", "m" + std::to_string(i)},
                {"project_id", i % 50 == 0 ? std::string("general") : "p" + std::to_string(i % 50)},
                {"title", "Conversation " + std::to_string(i)},
                {"title_set", true},
                {"created_at", 100 + i},
                {"updated_at", 100 + i},
                {"workdir", "/srv/work/repo-" + std::to_string(i % 50)}};
            if (i % 10 == 0)
                c["description"] = "A description long enough to wrap onto a second line";
            state["conversations"].push_back(std::move(c));
        }
    }
    std::unique_ptr<Driver> driver;
    return child.run("message-return-bench", program, prompts, [&](ui::MainWindow& window) {
        driver = std::make_unique<Driver>(window, name, shown);
    });
}

json run_one(const std::string& name) {
    const std::string line = child_result(name);
    return line.empty() ? json() : json::parse(line, nullptr, false);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace
}  // namespace orilo::bench

int main(int argc, char** argv) {
    using namespace orilo::bench;
    if (argc == 3 && std::string(argv[1]) == "--child")
        return run_child(argv[2], argv[0]);
    int runs = 5;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "new" || arg == "first" || arg == "next" || arg == "many" ||
                   arg == "long") {
            names.push_back(arg);
        } else {
            std::fprintf(stderr,
                         "usage: message-return-bench [--runs N] [new] [first] [next] [many] "
                         "[long]\n");
            return 2;
        }
    }
    if (names.empty())
        names = {"new", "first", "next", "many", "long"};
    int failed = 0;
    for (const std::string& name : names) {
        std::vector<double> times, cpu, stalls;
        std::string error;
        for (int run = 0; run < runs; ++run) {
            const json result = run_one(name);
            if (!result.is_object() || result.contains("error")) {
                error = result.is_object() ? result["error"].get<std::string>() : "no result";
                break;
            }
            times.push_back(result["return_to_frame_ms"].get<double>());
            cpu.push_back(result["return_cpu_ms"].get<double>());
            if (result.contains("stall_max_ms"))
                stalls.push_back(result["stall_max_ms"].get<double>());
        }
        if (!error.empty()) {
            std::fprintf(stderr, "message-return-bench: %s: %s\n", name.c_str(), error.c_str());
            std::printf("%s\n", json{{"case", name}, {"error", error}}.dump().c_str());
            ++failed;
            continue;
        }
        json out = {{"case", name},
                    {"runs", runs},
                    {"return_to_frame_ms", median(times)},
                    {"return_to_frame_min_ms", *std::min_element(times.begin(), times.end())},
                    {"return_to_frame_max_ms", *std::max_element(times.begin(), times.end())},
                    {"return_cpu_ms", median(cpu)}};
        if (!stalls.empty())
            out["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
        std::printf("%s\n", out.dump().c_str());
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}
