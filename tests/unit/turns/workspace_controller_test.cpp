#include "app/workspace_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "markdown/block_cache.h"
#include "runtime/worker_runtime.h"
#include "store/state_file.h"
#include "store/transcript_file.h"
#include "support/temp_dir.h"

namespace orilo::app {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;
using Kind = view::ConversationRow::Kind;

// The workspace alone: a store in a temporary data folder, its open transcripts kept here,
// and what it asks of the rest of the program as a log.
class Workspace : public ::testing::Test, public Transcripts {
  protected:
    void SetUp() override {
        data_dir_ = temp_.folder("data");
        // Two projects, three conversations (one archived), "c1" selected.
        AppData data;
        data.projects = {{"general", "General", 1, true}, {"p2", "Work", 2, true}};
        data.conversations = {testing::make_conversation("c1", "general", "New conversation", 10),
                              testing::make_conversation("c2", "p2", "Hello", 20),
                              testing::make_conversation("c3", "p2", "Old", 5)};
        data.conversations[2].archived = true;
        data.settings.selected_conversation = "c1";
        ASSERT_TRUE(write_state(data_dir_ / "state.json", data));
        store_.emplace(Store::load(data_dir_));
        for (const char* id : {"c2", "c3"}) {
            Transcript transcript;
            conversation::append_user_item(transcript, std::string("Hello from ") + id);
            ASSERT_TRUE(write_transcript(*store_->transcript_path(id), transcript));
        }

        workspace_ = std::make_unique<WorkspaceController>(
            window_, runtime_, poster_, *store_, *this, running_, just_moved_,
            [this] { return now_; }, WorkspaceController::Limits{10ms, 20ms});
        QObject::connect(
            workspace_.get(), &WorkspaceController::conversation_leaving,
            [this](std::string_view id) { log_.push_back("stop " + std::string(id)); });
        workspace_->refresh_lists();
        log_.clear();
    }
    void TearDown() override { workspace_.reset(); }

    Log take_log() { return std::exchange(log_, {}); }

    Transcript& transcript(std::string_view id) override {
        auto open = transcripts_.find(std::string(id));
        if (open == transcripts_.end())
            open = transcripts_.emplace(std::string(id), store_->load_transcript(id)).first;
        return open->second;
    }
    Transcript* open_transcript(std::string_view id) override {
        const auto open = transcripts_.find(std::string(id));
        return open == transcripts_.end() ? nullptr : &open->second;
    }
    void close_transcript(std::string_view id) override {
        const bool on_disk = std::filesystem::exists(*store_->transcript_path(id));
        log_.push_back("close " + std::string(id) + (on_disk ? " on disk" : " gone"));
        transcripts_.erase(std::string(id));
    }
    void forget_transcript(std::string_view id) override {
        log_.push_back("forget " + std::string(id));
    }
    void save_state() override { log_.push_back("save"); }
    void save_transcript(std::string_view) override {}
    void save_without_waiting(std::string_view) override {}

    // The sidebar row's value of `role` for the row of `kind` and `id`; invalid when none.
    QVariant sidebar_value(Kind kind, const std::string& id, const char* role) {
        const auto* rows = static_cast<ui::ListModel*>(window_.conversations());
        const QList<QByteArray>& roles = conversation_roles().names();
        for (int i = 0; i < rows->count(); ++i) {
            const auto& row = rows->row(i);
            if (row[roles.indexOf("kind")].toInt() == static_cast<int>(kind) &&
                row[roles.indexOf("id")].toString() == QString::fromStdString(id))
                return row[roles.indexOf(role)];
        }
        return {};
    }

    testing_support::TempDir temp_;
    std::filesystem::path data_dir_;
    std::optional<Store> store_;
    std::map<std::string, Transcript> transcripts_;
    view::IdSet running_;
    view::IdSet just_moved_;
    TimeStamp now_ = 1'700'000'000'000;
    WorkerRuntime runtime_;
    QtMainThreadPoster poster_;
    ui::MainWindow window_;
    Log log_;
    std::unique_ptr<WorkspaceController> workspace_;
};

TEST_F(Workspace, ADeletedProjectEndsItsSessionsBeforeItsFilesGo) {
    workspace_->delete_project("p2", true);
    EXPECT_TRUE(take_log().empty()) << "nothing happens while the rows fade";
    EXPECT_TRUE(sidebar_value(Kind::ProjectHeader, "p2", "leaving").toBool());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !store_->find_project("p2"); }, 5000));
    EXPECT_EQ(take_log(), (Log{"stop c2", "close c2 on disk", "stop c3", "close c3 on disk",
                               "forget c2", "forget c3", "save"}));
    EXPECT_FALSE(std::filesystem::exists(*store_->transcript_path("c2")));
    EXPECT_FALSE(sidebar_value(Kind::ProjectHeader, "p2", "leaving").isValid());
}

TEST_F(Workspace, WhatStillFadesIsDoneWhenFinishedEarly) {
    const struct {
        bool delete_it;
        Log log;
    } cases[] = {{false, {"stop c2", "close c2 on disk", "save"}},
                 {true, {"stop c2", "close c2 on disk", "forget c2", "save"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delete_it);
        store_->find_conversation("c2")->archived = false;
        workspace_->remove_conversation("c2", c.delete_it);
        workspace_->finish_fading();
        EXPECT_EQ(take_log(), c.log);
        if (c.delete_it)
            EXPECT_FALSE(store_->find_conversation("c2"));
        else
            EXPECT_TRUE(store_->find_conversation("c2")->archived);
        // The fade's own timer finds nothing left to do.
        QTest::qWait(30);
        EXPECT_TRUE(take_log().empty());
    }
}

TEST_F(Workspace, RowsShowTheRunningConversationsTheTurnsName) {
    EXPECT_FALSE(sidebar_value(Kind::Conversation, "c1", "running").toBool());
    EXPECT_FALSE(window_.selected_running());
    running_.insert("c1");
    workspace_->refresh_sidebar();
    workspace_->refresh_pane(false);
    EXPECT_TRUE(sidebar_value(Kind::Conversation, "c1", "running").toBool());
    EXPECT_TRUE(window_.selected_running());
}

TEST_F(Workspace, ChangesAreStampedByTheControllersClock) {
    const std::string folder = temp_.folder("work").string();
    now_ += 1000;
    workspace_->set_workdir(folder);
    EXPECT_EQ(store_->find_conversation("c1")->workdir, folder);
    EXPECT_EQ(store_->find_conversation("c1")->updated_at, now_);
    now_ += 1000;
    workspace_->move_card("c2", static_cast<int>(Column::Done));
    EXPECT_EQ(store_->find_conversation("c2")->column, Column::Done);
    EXPECT_EQ(store_->find_conversation("c2")->updated_at, now_);
}

TEST_F(Workspace, ANewConversationIsSelectedAndMarkedFreshForItsLimit) {
    workspace_->new_conversation("p2");
    const std::string id = *store_->data.settings.selected_conversation;
    EXPECT_NE(id, "c1");
    EXPECT_EQ(window_.selected_id().toStdString(), id);
    EXPECT_TRUE(workspace_->fresh_ids().contains(id));
    EXPECT_TRUE(sidebar_value(Kind::Conversation, id, "fresh").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace_->fresh_ids().empty(); }, 5000));
    EXPECT_FALSE(sidebar_value(Kind::Conversation, id, "fresh").toBool());
}

TEST_F(Workspace, StreamingAnswerSetsItsRowAndKeepsItsBlocks) {
    // c1 is selected and has a working folder of none; its transcript is open
    ui::ListModel& items = *static_cast<ui::ListModel*>(window_.items());
    const int streaming_role = item_roles().index_of("streaming");
    const int blocks_role = item_roles().index_of("blocks");
    Transcript& transcript = transcripts_.at("c1");
    running_.insert("c1");

    workspace_->sync_items("c1", conversation::append_user_item(transcript, "Question"));
    ASSERT_EQ(items.count(), 1);
    EXPECT_TRUE(items.row(0)[streaming_role].toBool());

    workspace_->sync_items("c1", conversation::append_answer_text(transcript, "First"));
    ASSERT_EQ(items.count(), 2);
    EXPECT_FALSE(items.row(0)[streaming_role].toBool());
    EXPECT_TRUE(items.row(1)[streaming_role].toBool());
    auto* blocks = qobject_cast<ui::ListModel*>(items.row(1)[blocks_role].value<QObject*>());
    ASSERT_NE(blocks, nullptr);
    ASSERT_EQ(blocks->count(), 1);

    QSignalSpy rows_set(&items, &QAbstractItemModel::dataChanged);
    QSignalSpy blocks_set(blocks, &QAbstractItemModel::dataChanged);
    QSignalSpy blocks_added(blocks, &QAbstractItemModel::rowsInserted);
    workspace_->sync_items("c1", conversation::append_answer_text(transcript, " words"));
    workspace_->sync_items("c1", conversation::append_answer_text(transcript, "\n\nSecond"));
    // The second piece came within the same frame: its row is set with the next one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows_set.count() == 2; }, 5000));
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(rows_set.count(), 2);
    EXPECT_EQ(rows_set[0][0].toModelIndex().row(), 1);
    // The same block model, its first block set once, the second one added.
    EXPECT_EQ(items.row(1)[blocks_role].value<QObject*>(), blocks);
    EXPECT_EQ(blocks_set.count(), 1);
    EXPECT_EQ(blocks_added.count(), 1);
    ASSERT_EQ(blocks->count(), 2);

    // Another conversation's changes touch no row.
    workspace_->sync_items("c2", conversation::ItemChange::appended(5));
    EXPECT_EQ(items.count(), 2);
}

// An answer too long to convert in a frame comes in one piece: its row shows what was
// converted so far, then gains its blocks a part at a time until it has all of them.
TEST_F(Workspace, AHugeAnswerGainsItsBlocksAPartAtATime) {
    poster_.set_loop_running(true);
    ui::ListModel& items = *static_cast<ui::ListModel*>(window_.items());
    const int blocks_role = item_roles().index_of("blocks");
    Transcript& transcript = transcripts_.at("c1");
    running_.insert("c1");
    std::string answer;
    for (int i = 0; answer.size() < 1024 * 1024; ++i)
        answer += "## Step " + std::to_string(i) + "\n\nIts text.\n\n- one\n- two\n\n";
    const std::size_t all = markdown::fresh_markdown_blocks(answer).size();

    workspace_->sync_items("c1", conversation::append_user_item(transcript, "Question"));
    workspace_->sync_items("c1", conversation::append_answer_text(transcript, answer));
    ASSERT_EQ(items.count(), 2);
    auto* blocks = qobject_cast<ui::ListModel*>(items.row(1)[blocks_role].value<QObject*>());
    ASSERT_NE(blocks, nullptr);
    EXPECT_LT(blocks->count(), static_cast<int>(all));

    int most_at_once = 0;
    QObject::connect(blocks, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         most_at_once = std::max(most_at_once, last - first + 1);
                     });
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocks->count() == static_cast<int>(all); }, 20'000))
        << blocks->count() << " of " << all;
    EXPECT_LE(most_at_once, 4096);

    // The answer goes on: the rest is converted at once.
    workspace_->sync_items("c1", conversation::append_answer_text(transcript, "The end."));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return blocks->count() == static_cast<int>(all) + 1; }, 5000));
}

// An answer opened whole but converted a part at a time is shown as still coming until it has
// all its blocks: a part of it never shows the copy row and time of an answer that ended there.
TEST_F(Workspace, AHugeAnswerOpensAtItsTrueEnd) {
    poster_.set_loop_running(true);
    ui::ListModel& items = *static_cast<ui::ListModel*>(window_.items());
    const int blocks_role = item_roles().index_of("blocks");
    const int streaming_role = item_roles().index_of("streaming");
    std::string answer;
    for (int i = 0; answer.size() < 1024 * 1024; ++i)
        answer += "## Step " + std::to_string(i) + "\n\nIts text.\n\n- one\n- two\n\n";
    const markdown::DisplayBlocks whole = markdown::fresh_markdown_blocks(answer);
    const int all = static_cast<int>(whole.size());
    Transcript huge;
    conversation::append_user_item(huge, "Question");
    conversation::append_answer_text(huge, answer);
    ASSERT_TRUE(write_transcript(*store_->transcript_path("c2"), huge));

    workspace_->select_conversation("c2");
    ASSERT_EQ(items.count(), 2);
    // The row keeps its blocks' model: what it shows changes there or in the row's roles.
    auto* blocks = qobject_cast<ui::ListModel*>(items.row(1)[blocks_role].value<QObject*>());
    ASSERT_NE(blocks, nullptr);
    // Its last blocks are the answer's: the true end, with its copy row (not streaming).
    const auto ends_as_whole = [&] {
        const int count = blocks->count();
        for (int i = 1; i <= 3; ++i) {
            if (count < i || blocks->value(count - i, "text").toString().toStdString() !=
                                 whole[whole.size() - i].text)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(ends_as_whole()) << blocks->count() << " blocks";
    EXPECT_LT(blocks->count(), all) << "the answer is too short to show its end first";
    EXPECT_FALSE(items.row(1)[streaming_role].toBool());
    std::vector<int> false_ends;
    const auto note = [&] {
        if (!items.row(1)[streaming_role].toBool() && !ends_as_whole())
            false_ends.push_back(blocks->count());
    };
    int below_end = 0;
    QObject::connect(blocks, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int, int last) {
                         if (last == blocks->count() - 1)
                             ++below_end;
                     });
    QObject::connect(&items, &QAbstractItemModel::dataChanged, note);
    QObject::connect(blocks, &QAbstractItemModel::rowsInserted, note);
    QObject::connect(blocks, &QAbstractItemModel::rowsRemoved, note);
    QObject::connect(blocks, &QAbstractItemModel::dataChanged, note);
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocks->count() == all; }, 20'000));
    for (int count : false_ends)
        ADD_FAILURE() << count << " of " << all << " shown as the end";
    EXPECT_EQ(below_end, 0) << "blocks came in below the end, not above it";
    for (int i : {0, all / 2, all - 1})
        EXPECT_EQ(blocks->value(i, "text").toString().toStdString(), whole[i].text) << i;
    EXPECT_FALSE(items.row(1)[streaming_role].toBool());
}

// A conversation of many items shows its last rows at once; the rest come above them a part
// at a time, in order, while a change at its end still reaches the last row.
TEST_F(Workspace, ALongConversationShowsItsEndFirstAndTheRestAbove) {
    ui::ListModel& items = *static_cast<ui::ListModel*>(window_.items());
    const int text_role = item_roles().index_of("text");
    constexpr int kItems = 3000;
    Transcript long_one;
    for (int i = 0; i < kItems; ++i) {
        if (i % 2 == 0)
            conversation::append_user_item(long_one, "Message " + std::to_string(i));
        else
            conversation::append_notice_item(long_one, "Message " + std::to_string(i),
                                             NoticeLevel::Info);
    }
    ASSERT_TRUE(write_transcript(*store_->transcript_path("c2"), long_one));
    const auto text_of = [&](int row) {
        return items.row(row)[text_role].toString().toStdString();
    };

    workspace_->select_conversation("c2");
    ASSERT_GT(items.count(), 0);
    EXPECT_LT(items.count(), kItems);
    EXPECT_EQ(text_of(items.count() - 1), "Message " + std::to_string(kItems - 1));

    Transcript& open = transcripts_.at("c2");
    workspace_->sync_items("c2", conversation::append_notice_item(open, "Late", NoticeLevel::Info));
    EXPECT_EQ(text_of(items.count() - 1), "Late");

    QSignalSpy reset(&items, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&items, &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return items.count() == kItems + 1; }, 10'000));
    EXPECT_EQ(reset.count(), 0);
    for (const QList<QVariant>& insert : inserted)
        EXPECT_EQ(insert[1].toInt(), 0) << "rows come above the others";
    for (int i = 0; i < kItems; ++i)
        ASSERT_EQ(text_of(i), "Message " + std::to_string(i));
    EXPECT_EQ(text_of(kItems), "Late");
}

// A flood of small pieces is converted and set once per frame, not once per piece; the row
// that stops streaming, and any other change, gets the latest text at once.
TEST_F(Workspace, StreamedPiecesReachTheirRowOncePerFrame) {
    ui::ListModel& items = *static_cast<ui::ListModel*>(window_.items());
    const int text_role = item_roles().index_of("text");
    const int streaming_role = item_roles().index_of("streaming");
    Transcript& transcript = transcripts_.at("c1");
    running_.insert("c1");
    workspace_->sync_items("c1", conversation::append_user_item(transcript, "Question"));
    workspace_->sync_items("c1", conversation::append_answer_text(transcript, "A"));
    const auto text_of = [&](int row) { return items.row(row)[text_role].toString(); };

    QSignalSpy rows_set(&items, &QAbstractItemModel::dataChanged);
    std::string expected = "A";
    for (int i = 0; i < 1000; ++i) {
        workspace_->sync_items("c1", conversation::append_answer_text(transcript, "b"));
        expected += 'b';
    }
    // The first piece after a quiet frame is shown at once, the rest wait for the next frame.
    EXPECT_EQ(rows_set.count(), 1);
    EXPECT_EQ(text_of(1), QStringLiteral("Ab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows_set.count() == 2; }, 5000));
    EXPECT_EQ(text_of(1).toStdString(), expected);

    // A piece waiting when a new item arrives is set first, so rows change in order.
    workspace_->sync_items("c1", conversation::append_answer_text(transcript, "c"));
    workspace_->sync_items("c1", conversation::append_answer_text(transcript, "d"));
    workspace_->sync_items("c1",
                           conversation::append_notice_item(transcript, "Note", NoticeLevel::Info));
    ASSERT_EQ(items.count(), 3);
    EXPECT_EQ(text_of(1).toStdString(), expected + "cd");
    EXPECT_FALSE(items.row(1)[streaming_role].toBool());

    // The turn ends: the last row is set at once, no longer streaming.
    workspace_->sync_items("c1", conversation::append_answer_text(transcript, "x"));
    workspace_->sync_items("c1", conversation::append_answer_text(transcript, "y"));
    workspace_->sync_items("c1", conversation::append_answer_text(transcript, "z"));
    running_.erase("c1");
    workspace_->sync_items("c1", conversation::ItemChange::changed(3));
    ASSERT_EQ(items.count(), 4);
    EXPECT_EQ(text_of(3), QStringLiteral("xyz"));
    EXPECT_FALSE(items.row(3)[streaming_role].toBool());
}

}  // namespace
}  // namespace orilo::app
