// conversation-open-bench: what the user meets on selecting a conversation, through the whole
// program: the store's transcript, the conversion, the rows and the measuring, with fake-orilo
// as the terminal client. Run it on an X server:
//
//   xvfb-run -a -s "-screen 0 1280x820x24" build/bench/transcript/conversation-open-bench
//       [long] [huge-<shape>-<MiB>]...
//
// long: a conversation of 5,000 items; huge-blocks-4: one answer of 4 MiB of the blocks shape.
// The program starts on a small conversation; the bench selects the measured one as the
// sidebar does, then, for a huge answer, a small one again. Each case runs in a process of its
// own. Reported: the time from the selection to the first frame that shows the true end (the
// list at its end, the last answer whole with its copy row), the frames before it that showed an
// answer's copy row under a part of it only (a false end), the longest the event loop kept a
// 10 ms timer waiting meanwhile (how long an input would have waited), and the process's
// resident memory before, on the conversation and after leaving it.

#include <malloc.h>

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "answers.h"
#include "markdown/markdown.h"
#include "measures.h"
#include "program_child.h"
#include "store/transcript_file.h"
#include "support/seen_items.h"
#include "ui/main_window.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace orilo::bench {
namespace {

using testing_support::find_seen;

constexpr int kLongItems = 5000;

struct Case {
    std::string name;
    Shape shape = Shape::Blocks;
    std::size_t mib = 0;  // 0: the long conversation
};

bool parse_case(const std::string& name, Case& out) {
    out.name = name;
    if (name == "long")
        return true;
    if (!name.starts_with("huge-"))
        return false;
    const std::size_t dash = name.rfind('-');
    out.mib = static_cast<std::size_t>(std::atoi(name.c_str() + dash + 1));
    return dash > 5 && out.mib > 0 && shape_of(name.substr(5, dash - 5), out.shape);
}

Transcript long_transcript() {
    Transcript t;
    for (int i = 0; i < kLongItems / 2; ++i) {
        const std::string n = std::to_string(i);
        t.items.emplace_back(UserItem{"Question " + n + ": what does the next step change?", 1});
        t.items.emplace_back(
            AssistantItem{"Step " + n +
                              " changes **one** thing: the `parser` now keeps its place.\n\n- read "
                              "the file\n- check the result",
                          2});
    }
    return t;
}

Transcript huge_transcript(const Case& c) {
    Transcript t;
    t.items.emplace_back(UserItem{"Write it all out", 1});
    t.items.emplace_back(AssistantItem{answer(c.shape, c.mib * 1024 * 1024), 2});
    return t;
}

QQuickItem* message_list(QQuickItem* root) {
    return find_seen(root, [](QQuickItem* item) {
        return item->inherits("QQuickListView") && item->property("conversation_pane").isValid();
    });
}

bool in_view(QQuickItem* view, QQuickItem* item) {
    const QRectF area = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    return item->width() > 0 && item->height() > 0 &&
           area.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
}

// What a frame shows of the conversation.
struct Shown {
    bool end = false;        // the list at its end, the last answer's true end with its copy row
    bool false_end = false;  // a copy row under an answer that ends otherwise
};

// The last characters of an answer's blocks: the text of its last blocks, one line apart.
constexpr qsizetype kEndText = 2000;

template <typename TextAt>
QString end_text(int count, TextAt text_at) {
    QString text;
    for (int i = count - 1; i >= 0 && text.size() < kEndText; --i)
        text = text_at(i) + (text.isEmpty() ? QString() : QStringLiteral("\n") + text);
    return text.right(kEndText);
}

class Driver {
  public:
    Driver(ui::MainWindow& window, Case c, QString last_end)
        : window_(window), case_(std::move(c)), last_end_(std::move(last_end)) {
        QQuickWindow* shown = window.window();
        frames_ = new FrameMeter(*shown);
        QObject::connect(shown, &QQuickWindow::afterAnimating, shown, [this] {
            if (!selected_ns_ || end_ns_)
                return;
            frame_ = look();
        });
        QObject::connect(frames_, &FrameMeter::swapped, shown, [this](std::int64_t at) {
            if (!selected_ns_ || end_ns_ || at <= selected_ns_)
                return;
            if (frame_.false_end)
                ++false_end_frames_;
            if (frame_.end) {
                end_ns_ = at;
                QTimer::singleShot(500, window_.window(), [this] { on_conversation(); });
            }
            frame_ = {};
        });
        auto* probe = new QTimer(shown);
        probe->setTimerType(Qt::PreciseTimer);
        QObject::connect(probe, &QTimer::timeout, shown, [this] {
            const std::int64_t now = monotonic_ns();
            if (selected_ns_ && !watched_)
                stall_max_ns_ = std::max(stall_max_ns_, now - last_probe_ns_);
            last_probe_ns_ = now;
        });
        probe->start(10);
        QTimer::singleShot(2000, shown, [this] { select(); });
    }

  private:
    QQuickWindow* shown() const { return window_.window(); }

    // Whether the last row's blocks end as its whole answer does: a part of it not converted
    // yet may stand above that end.
    bool last_row_ends() const {
        QAbstractItemModel* items = window_.items();
        const int rows = items->rowCount();
        if (rows == 0)
            return false;
        const int role = items->roleNames().key("blocks", -1);
        auto* blocks =
            qvariant_cast<QAbstractItemModel*>(items->data(items->index(rows - 1, 0), role));
        if (!blocks)
            return false;
        const int text = blocks->roleNames().key("text", -1);
        return end_text(blocks->rowCount(), [&](int i) {
                   return blocks->data(blocks->index(i, 0), text).toString();
               }) == last_end_;
    }

    Shown look() const {
        QQuickItem* list = message_list(shown()->contentItem());
        if (!list)
            return {};
        std::vector<QQuickItem*> copy_rows;
        find_seen(list, [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("copy_row") &&
                item->property("active").toBool() && in_view(list, item))
                copy_rows.push_back(item);
            return false;
        });
        const bool whole = last_row_ends();
        Shown out;
        out.false_end = !copy_rows.empty() && !whole;
        out.end = whole && !copy_rows.empty() && list->property("atYEnd").toBool();
        return out;
    }

    void select() {
        rss_before_kib_ = rss_kib();
        last_probe_ns_ = monotonic_ns();
        selected_ns_ = monotonic_ns();
        window_.select_conversation(QStringLiteral("c2"));
        QTimer::singleShot(30000, shown(), [this] {
            if (!end_ns_)
                fail("the end was never shown");
        });
    }

    void on_conversation() {
        watched_ = true;
        rss_open_kib_ = rss_kib();
        if (case_.mib == 0) {
            finish();
            return;
        }
        window_.select_conversation(QStringLiteral("c3"));
        // Whatever the program lets go of on leaving, it has let go of by then.
        QTimer::singleShot(3000, shown(), [this] { finish(); });
    }

    void finish() {
        json out = {{"case", case_.name},
                    {"select_to_end_ms", to_ms(end_ns_ - selected_ns_)},
                    {"false_end_frames", false_end_frames_},
                    {"stall_max_ms", to_ms(stall_max_ns_)},
                    {"rss_before_kib", rss_before_kib_},
                    {"rss_open_kib", rss_open_kib_}};
        if (case_.mib > 0)
            out["rss_after_kib"] = rss_kib();
        std::printf("%s\n", out.dump().c_str());
        std::fflush(stdout);
        QGuiApplication::quit();
    }

    void fail(const char* why) {
        std::printf("%s\n", json{{"case", case_.name}, {"error", why}}.dump().c_str());
        std::fflush(stdout);
        QGuiApplication::quit();
    }

    ui::MainWindow& window_;
    Case case_;
    QString last_end_;              // the end of the last answer's blocks, whole
    FrameMeter* frames_ = nullptr;  // the window's child
    Shown frame_;
    std::int64_t selected_ns_ = 0, end_ns_ = 0;
    std::int64_t last_probe_ns_ = 0, stall_max_ns_ = 0;
    bool watched_ = false;
    int false_end_frames_ = 0;
    std::int64_t rss_before_kib_ = 0, rss_open_kib_ = 0;
};

int run_child(const std::string& name, char* program) {
    Case c;
    if (!parse_case(name, c))
        return 2;
    ProgramChild child("A small one");
    json& state = child.state();
    const json workdir = state["conversations"][0]["workdir"];
    for (const char* id : {"c2", "c3"})
        state["conversations"].push_back({{"id", id},
                                          {"project_id", "general"},
                                          {"title", std::string("Conversation ") + id},
                                          {"title_set", true},
                                          {"created_at", 2},
                                          {"updated_at", 2},
                                          {"workdir", workdir}});
    QString last_end;
    {
        const Transcript small{
            {UserItem{"Hello", 1}, AssistantItem{"Hello. What shall we do?", 2}}};
        const Transcript measured = c.mib > 0 ? huge_transcript(c) : long_transcript();
        fs::create_directories(child.data() / "transcripts");
        for (const auto& [id, transcript] :
             {std::pair{"c1", &small}, std::pair{"c2", &measured}, std::pair{"c3", &small}}) {
            if (!write_transcript(child.data() / "transcripts" / (std::string(id) + ".json"),
                                  *transcript)) {
                std::fprintf(stderr, "conversation-open-bench: cannot write a transcript\n");
                return 1;
            }
        }
        const std::string& last = measured.items.back().get_if<AssistantItem>()->text;
        const markdown::DisplayBlocks blocks = markdown::markdown_blocks(last);
        last_end = end_text(static_cast<int>(blocks.size()),
                            [&](int i) { return QString::fromStdString(blocks[i].text); });
    }
    // What the bench made goes back before the program starts: its memory is measured.
    ::malloc_trim(0);
    std::unique_ptr<Driver> driver;
    return child.run(
        "conversation-open-bench", program, json::array(),
        [&](ui::MainWindow& window) { driver = std::make_unique<Driver>(window, c, last_end); });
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
        names = {"long", "huge-blocks-4", "huge-blocks-10", "huge-paragraph-4",
                 "huge-paragraph-10"};
    int failed = 0;
    for (const std::string& name : names) {
        Case c;
        if (!parse_case(name, c)) {
            std::fprintf(stderr, "conversation-open-bench: no case %s\n", name.c_str());
            return 2;
        }
        const std::string result = child_result(name);
        if (result.empty()) {
            std::fprintf(stderr, "conversation-open-bench: %s gave no result\n", name.c_str());
            std::printf("%s\n", json{{"case", name}, {"error", "no result"}}.dump().c_str());
            ++failed;
            continue;
        }
        std::printf("%s", result.c_str());
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}
