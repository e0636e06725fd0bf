/*
 * Drives the turns controller against a fake client process and checks what a turn leaves behind:
 * the transcript, the stored conversation and the order of the controller's signals and saves.
 * start writes a state with one conversation, loads it, builds the controller and connects its
 * signals to a log. A test then sends a message and waits with qWaitFor, which keeps Qt's events
 * running so that the client's replies can take effect.
 */
#include "app/turns_controller.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/agent_handle.h"
#include "app_fixture.h"
#include "fake_orilo_scenario.h"
#include "runtime/worker_runtime.h"
#include "store/state_file.h"
#include "support/temp_dir.h"

namespace orilo::app {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Log = std::vector<std::string>;

// The turns alone against fake-orilo over real pipes: a store in a temporary data folder,
// the open transcripts kept here, and what the turns ask of the rest of the program as a log.
class TurnsAlone : public ::testing::Test {
  protected:
    // Must run before anything else in a test, as it creates the scenario, the store and the
    // controller. The acp value scripts the client: under "on", each method name has the list of
    // steps to take when it arrives.
    void start(const json& acp, TurnsController::Limits limits) {
        scenario_ = std::make_unique<testing::FakeOriloScenario>(
            json{{"session_id", "sess-1"}, {"acp", acp}});
        const auto [name, value] = scenario_->environment();
        ::setenv(name.c_str(), value.c_str(), 1);

        const std::filesystem::path data_dir = temp_.folder("data");
        AppData data;
        data.projects = {{"general", "General", 1, true}};
        data.conversations = {testing::make_conversation("c1", "general", "New conversation", 10)};
        data.conversations[0].workdir = temp_.folder("work").string();
        data.settings.selected_conversation = "c1";
        data.settings.orilo_binary = testing::FakeOriloScenario::program().string();
        ASSERT_TRUE(write_state(data_dir / "state.json", data));
        // The store is loaded from the file just written, so it can only be made here and not with
        // the fixture, hence the optional.
        store_.emplace(Store::load(data_dir));

        poster_.set_loop_running(true);
        // No window draws here: what waits for a frame runs at once.
        turns_ = std::make_unique<TurnsController>(
            window_, runtime_, poster_, *store_, transcripts_, [] { return TimeStamp(5000); },
            AgentSpawner{}, limits, [](std::function<void()> job) { job(); });
        TurnsController* turns = turns_.get();
        // The returned function keeps only the pointer, which is fine for the string literals
        // passed below but not for a temporary string. The connections name no receiver, so each
        // handler runs directly inside the emit and the log keeps the order of emission.
        const auto logs = [this](const char* line) {
            return [this, line] { log_.push_back(line); };
        };
        QObject::connect(turns, &TurnsController::last_item_settled, [this](std::string_view id) {
            log_.push_back("settle " + std::string(id));
        });
        QObject::connect(turns, &TurnsController::board_changed, logs("board"));
        QObject::connect(turns, &TurnsController::mode_chosen, logs("mode"));
        QObject::connect(turns, &TurnsController::not_signed_in, logs("not signed in"));
        QObject::connect(turns, &TurnsController::turn_ended, logs("turn ended"));
    }
    void TearDown() override {
        // The controller was built with the poster, the store and the transcripts, so it goes
        // first, while all of them are still there.
        turns_.reset();
        poster_.set_loop_running(false);
        ::unsetenv("FAKE_ORILO_SCENARIO");
    }

    bool running() const { return turns_->running_ids().contains("c1"); }
    // The log from its first "turn ended" on.
    Log turn_end() const {
        // Drops what was logged while the turn ran: "save", "turn ended", "board" becomes "turn
        // ended", "board". Without a "turn ended" the result is empty.
        const auto first = std::find(log_.begin(), log_.end(), "turn ended");
        return {first, log_.end()};
    }
    // Items of other kinds are left out, so the size counts only messages, answers and notices. If
    // "c1" has no transcript yet, the lookup adds an empty one.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const Item& item : transcripts_.open["c1"].items) {
            if (const auto* user = item.get_if<UserItem>())
                out.push_back("user: " + user->text);
            else if (const auto* answer = item.get_if<AssistantItem>())
                out.push_back("answer: " + answer->text);
            else if (const auto* notice = item.get_if<NoticeItem>())
                out.push_back("notice: " + notice->text);
        }
        return out;
    }

    testing_support::TempDir temp_;
    std::unique_ptr<testing::FakeOriloScenario> scenario_;
    std::optional<Store> store_;
    // Open in memory only; a save is noted.
    struct MemoryTranscripts final : Transcripts {
        explicit MemoryTranscripts(Log& saves) : log(saves) {}
        // Adds an empty transcript on first use, whereas open_transcript returns null for an
        // unknown id. References stay valid as others are added, because a std::map does not move
        // its elements.
        Transcript& transcript(std::string_view id) override { return open[std::string(id)]; }
        Transcript* open_transcript(std::string_view id) override {
            const auto found = open.find(std::string(id));
            return found == open.end() ? nullptr : &found->second;
        }
        void close_transcript(std::string_view) override {}
        void forget_transcript(std::string_view) override {}
        // Logs the same word as save_without_waiting, so an expected log can't tell the two apart;
        // save_transcript leaves no entry.
        void save_state() override { log.push_back("save"); }
        void save_transcript(std::string_view) override {}
        void save_without_waiting(std::string_view) override { log.push_back("save"); }

        Log& log;
        std::map<std::string, Transcript> open;
    };

    WorkerRuntime runtime_;
    QtMainThreadPoster poster_;
    ui::MainWindow window_;
    // Shared by the signal handlers and the transcripts, so that one list shows how saves and
    // signals follow each other.
    Log log_;
    MemoryTranscripts transcripts_{log_};
    std::unique_ptr<TurnsController> turns_;
};

TEST_F(TurnsAlone, AnAnsweredTurnEndsInReviewAndItsMarkGoesAfterItsLimit) {
    // The client answers the prompt with one piece of text and then the result that ends the turn.
    // Of the limits, 10 s is for a cancel, which does not occur here, and 50 ms is how long the
    // moved mark stays.
    start({{"on",
            {{"session/prompt",
              json::array({{{"notify", "orilo/assistant-delta"},
                            {"params", {{"sessionId", "sess-1"}, {"text", "Hello."}}}},
                           {{"result", {{"stopReason", "end_turn"}}}}})}}}},
          {10s, 50ms});
    turns_->send_message("Hi");
    // The turn counts as running as soon as send_message returns, before any event has been
    // handled.
    EXPECT_TRUE(running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !running(); }, 10'000));

    EXPECT_EQ(texts(), (std::vector<std::string>{"user: Hi", "answer: Hello."}));
    EXPECT_EQ(store_->find_conversation("c1")->column, Column::InReview);
    EXPECT_EQ(store_->find_conversation("c1")->updated_at, 5000) << "by the controller's clock";
    EXPECT_EQ(store_->find_conversation("c1")->acp_session_id, "sess-1");
    // Compares the order as well as the entries: the end is announced first, then comes the save,
    // then the last item settles and the board changes.
    EXPECT_EQ(turn_end(), (Log{"turn ended", "save", "settle c1", "board"}));
    EXPECT_EQ(turns_->agents().count("c1"), 1u) << "the session stays for the next message";
    EXPECT_TRUE(turns_->just_moved_ids().contains("c1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return turns_->just_moved_ids().empty(); }, 5000));
    EXPECT_EQ(log_.back(), "board");
}

TEST_F(TurnsAlone, ACancelTheClientNeverAnswersEndsTheSessionAfterItsLimit) {
    // The script waits for the cancel and has no step after it, so the prompt never gets a result
    // and only the 200 ms limit can end the turn.
    start({{"on",
            {{"session/prompt",
              json::array({{{"notify", "orilo/assistant-delta"},
                            {"params", {{"sessionId", "sess-1"}, {"text", "Working"}}}},
                           {{"wait_for", "session/cancel"}}})}}}},
          {200ms, 50ms});
    turns_->send_message("Go");
    // Two texts, the user's message and "Working", mean that the answer has begun, so the stop
    // falls in the middle of a turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return texts().size() == 2; }, 10'000));
    turns_->stop_turn();
    EXPECT_TRUE(running()) << "the cancel is the client's to answer first";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !running(); }, 5000));

    // Unlike after an answered turn, the session is not kept for the next message.
    EXPECT_TRUE(turns_->agents().empty());
    EXPECT_EQ(texts().back(), "notice: orilo code stopped.");
    bool cancelled = false;
    // These are the lines the client received, one JSON message each. A message without a "method"
    // yields the empty default and is passed over.
    for (const std::string& line : scenario_->received_lines())
        cancelled = cancelled || json::parse(line).value("method", "") == "session/cancel";
    EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace orilo::app
