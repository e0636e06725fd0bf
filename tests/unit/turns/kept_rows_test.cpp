// The delegates of the window's lists over the controller's models, driven through the
// controller: a delegate (and whatever it holds) survives every rebuild that keeps its row.

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <map>
#include <set>

#include "app_fixture.h"
#include "recording_spawner.h"

namespace orilo::app {
namespace {

using E = acp::AgentEvent;
using U = acp::SessionUpdate;

// Every list the way the screens show it: a ListView over the messages, Repeaters over the
// sidebar, the cards and the running commands. Each delegate has a `mark` of its own.
constexpr const char* kLists = R"(
import QtQuick
Window {
    width: 600; height: 900
    ListView {
        objectName: "items"
        width: 300; height: 900
        model: main_window.items
        delegate: Item {
            required property int index
            property string key: index
            property string mark: ""
            width: 300; height: 20
        }
    }
    Column {
        x: 300
        Repeater {
            objectName: "conversations"
            model: main_window.conversations
            delegate: Item {
                required property var model
                property string key: model.kind + ":" + model.id
                property string mark: ""
                width: 10; height: 2
            }
        }
    }
    Column {
        x: 320
        Repeater {
            objectName: "cards"
            model: main_window.cards
            delegate: Item {
                required property var model
                readonly property bool editing: model.editing
                property string key: model.id
                property string mark: ""
                width: 10; height: 2
            }
        }
    }
    Column {
        x: 400
        Repeater {
            objectName: "running_commands"
            model: main_window.running_commands
            delegate: MouseArea {
                required property string job_id
                property string key: job_id
                property string mark: ""
                width: 200; height: 40
                onClicked: main_window.kill_job(job_id)
            }
        }
    }
}
)";

// Loads kLists over the controller's models and tells kept delegates from rebuilt ones. A mark is
// written into the delegate object itself, so a delegate made anew for the same key shows up with
// an empty mark. The order is mark_all, change something, then lost; rows that vanished are not
// reported by lost, so tests check the counts as well.
class KeptRows : public testing::AppFixture {
  protected:
    void start_lists(AppData data) {
        // The script put in place of the client prints one logged_out event when its arguments
        // contain "salir", and otherwise nothing; it exits with 0 either way. A test that needs
        // transcripts writes them and sets data_dir before calling this, as the application is
        // started here.
        const std::filesystem::path client =
            temp.file("bin/orilo",
                      "#!/bin/sh\n"
                      "case \"$*\" in *salir*) echo "
                      "'{\"event\":\"logged_out\",\"message\":\"Bye.\"}';; esac\n"
                      "exit 0\n");
        std::filesystem::permissions(client, std::filesystem::perms::owner_all);
        data.settings.orilo_binary = client.string();
        App::Options options;
        options.spawner = recorder.spawner();
        start(std::move(data), std::move(options));

        // Nothing here is looked at; the software scene graph draws without a GPU.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Set before create(), because the lists' bindings look up main_window while they are
        // built.
        engine.rootContext()->setContextProperty(QStringLiteral("main_window"), &window_);
        QQmlComponent component(&engine);
        component.setData(kLists, QUrl());
        // Null when the QML fails to load or its root is not a window; the component's error text
        // is then printed.
        shown.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(shown) << component.errorString().toStdString();
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    }

    QObject* list(const char* name) { return shown->findChild<QObject*>(name); }

    // The delegates of a list by their rows' keys.
    std::map<std::string, QQuickItem*> delegates(const char* name) {
        QObject* view = list(name);
        std::map<std::string, QQuickItem*> out;
        // The ListView class is private to Qt, hence the check by class name. It makes delegates
        // just for rows in or near view and lays out lazily, so pending model changes are applied
        // first, and rows without a delegate are left out of the map.
        const bool is_list_view = view->inherits("QQuickListView");
        if (is_list_view)
            QMetaObject::invokeMethod(view, "forceLayout");
        const int count = view->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(view, is_list_view ? "itemAtIndex" : "itemAt",
                                      Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            if (item)
                out[item->property("key").toString().toStdString()] = item;
        }
        return out;
    }

    // Marks every delegate of the list.
    void mark(const char* name) {
        for (auto& [key, item] : delegates(name))
            item->setProperty("mark", QString::fromStdString("kept " + key));
    }
    // The keys of the rows that are still there but whose delegate is a new one.
    std::vector<std::string> lost(const char* name) {
        // Rows absent from kept_keys are new since mark_all and are skipped. The message list's
        // key is its index, so a delegate whose index shifts from 3 to 4 still carries "kept 3"
        // and counts as lost if there was a row 4 before.
        std::vector<std::string> out;
        for (auto& [key, item] : delegates(name)) {
            const QString mark = item->property("mark").toString();
            if (kept_keys[name].contains(key) && mark != QString::fromStdString("kept " + key))
                out.push_back(key);
        }
        return out;
    }

    // running_commands is not among them, so kept_keys has no entry for it and lost would find
    // nothing there; its test compares the mark directly.
    static constexpr const char* kKept[] = {"items", "conversations", "cards"};
    void mark_all() {
        for (const char* name : kKept) {
            kept_keys[name].clear();
            for (auto& [key, item] : delegates(name))
                kept_keys[name].insert(key);
            mark(name);
        }
    }

    // Declared before shown, so that the window is destroyed before the engine that runs it.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> shown;
    std::map<std::string, std::set<std::string>> kept_keys;
    testing::RecordingSpawner recorder;
};

// Nine conversations over three projects by i % 3: c3, c6 and c9 go to general, c1, c4 and c7 to
// p2, and c2, c5 and c8 to p3. The tests count on this split.
AppData many() {
    AppData data;
    data.projects = {
        {"general", "General", 1, true}, {"p2", "Work", 2, true}, {"p3", "Side", 3, true}};
    const char* projects[] = {"general", "p2", "p3"};
    for (int i = 1; i <= 9; ++i) {
        data.conversations.push_back(testing::make_conversation(
            "c" + std::to_string(i), projects[i % 3], "Talk " + std::to_string(i), i * 10));
    }
    data.conversations[0].title = "New conversation";
    data.settings.selected_conversation = "c1";
    data.settings.language = "en";
    return data;
}

// Gives four rows, not three: the approval and the notice are items too, and the two-paragraph
// answer stays a single item.
Transcript three_messages() {
    Transcript t;
    t.items.push_back(UserItem{"Explain it", 1'700'000'000'000});
    t.items.push_back(AssistantItem{"First.\n\nSecond.", 1'700'000'001'000});
    t.items.push_back(ApprovalItem{"t1", "edit", "a.txt", "- old\n+ new", ApprovalState::Allowed});
    t.items.push_back(NoticeItem{"Done", NoticeLevel::Info});
    return t;
}

TEST_F(KeptRows, EveryRebuildThatKeepsARowKeepsItsDelegate) {
    AppData data = many();
    data.conversations[0].workdir = temp.folder("work").string();
    data_dir = temp.folder("data");
    // Written before the start, since c1 is selected from the outset and its rows are expected
    // straight away.
    ASSERT_TRUE(write_transcript(temp / "data" / "transcripts" / "c1.json", three_messages()));
    start_lists(std::move(data));
    ASSERT_EQ(delegates("items").size(), 4u);

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The steps share one application and run in this order: c2 must be archived before it can be
    // restored, and c5 is still in p3 when that project goes. An ASSERT inside a step leaves just
    // that lambda, and the checks after it still run.
    const Step steps[] = {
        {"saving the details",
         [&] {
             window_.save_details(QStringLiteral("c1"), QStringLiteral("Renamed"),
                                  QStringLiteral("About"));
         }},
        {"switching the language", [&] { window_.set_language(QStringLiteral("es")); }},
        {"archiving another conversation",
         [&] {
             window_.archive_conversation(QStringLiteral("c2"));
             ASSERT_TRUE(wait_for([&] { return conversation("c2").archived; }));
         }},
        {"restoring it",
         [&] {
             window_.restore_conversation(QStringLiteral("c2"));
             ASSERT_FALSE(conversation("c2").archived);
         }},
        {"deleting another conversation",
         [&] {
             window_.delete_conversation(QStringLiteral("c4"));
             ASSERT_TRUE(wait_for([&] { return !store().find_conversation("c4"); }));
         }},
        {"deleting a project",
         [&] {
             window_.delete_project(QStringLiteral("p3"), false);
             ASSERT_TRUE(wait_for([&] { return !store().find_project("p3"); }));
         }},
        {"signing out",
         [&] {
             // Makes sure the wait below cannot succeed on a state that was there already.
             ASSERT_NE(window_.account_state(), 1);
             window_.sign_out();
             ASSERT_TRUE(wait_for([&] { return window_.account_state() == 1; }));
         }},
        {"clicking the open conversation again",
         [&] { window_.select_conversation(QStringLiteral("c1")); }},
    };
    for (const Step& step : steps) {
        // Marked afresh for each step, so a step is compared with the rows right before it and
        // earlier deletions do not matter.
        mark_all();
        std::vector<std::unique_ptr<QSignalSpy>> resets;
        for (const char* name : kKept) {
            auto* model =
                qobject_cast<QAbstractItemModel*>(list(name)->property("model").value<QObject*>());
            resets.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::modelReset));
        }
        step.run();
        for (const char* name : kKept)
            EXPECT_EQ(lost(name), std::vector<std::string>{}) << name << " after " << step.name;
        for (const auto& reset : resets)
            EXPECT_EQ(reset->count(), 0) << step.name;
        // lost also comes back empty for a list that has no rows left, so the size is checked too.
        EXPECT_EQ(delegates("items").size(), 4u) << step.name;
    }
    // The rows really changed underneath.
    EXPECT_EQ(window_.selected_title(), QStringLiteral("Renamed"));
    EXPECT_TRUE(delegates("conversations").contains("1:c5")) << "moved to General";
}

// Another conversation's messages start from a fresh list.
TEST_F(KeptRows, AnotherConversationGetsNewRows) {
    data_dir = temp.folder("data");
    ASSERT_TRUE(write_transcript(temp / "data" / "transcripts" / "c1.json", three_messages()));
    start_lists(many());
    // Created after the lists are up, so that the count covers just the switch.
    QSignalSpy reset(window_.items(), &QAbstractItemModel::modelReset);
    window_.select_conversation(QStringLiteral("c2"));
    EXPECT_EQ(reset.count(), 1);
    EXPECT_TRUE(delegates("items").empty());
    window_.select_conversation(QStringLiteral("c1"));
    EXPECT_EQ(delegates("items").size(), 4u);
}

// The rows of a long conversation that come after the first frame come above what it shows:
// the rows in view keep their delegates and their place.
TEST_F(KeptRows, RowsComingAboveTheViewLeaveItWhereItIs) {
    constexpr int kItems = 2000;
    Transcript long_one;
    for (int i = 0; i < kItems; ++i)
        long_one.items.push_back(UserItem{"Message " + std::to_string(i), 1});
    data_dir = temp.folder("data");
    ASSERT_TRUE(write_transcript(temp / "data" / "transcripts" / "c1.json", long_one));
    AppData data = many();
    data.settings.selected_conversation = "c2";
    start_lists(std::move(data));
    // Selected once the window is up, so no part comes before the view is placed at its end.
    window_.select_conversation(QStringLiteral("c1"));
    QObject* view = list("items");
    // Guards the test's premise: part of the conversation must still be to come.
    ASSERT_LT(view->property("count").toInt(), kItems);
    QMetaObject::invokeMethod(view, "positionViewAtEnd");
    QMetaObject::invokeMethod(view, "forceLayout");
    // Reads the count on each call, so after the rest has loaded it asks for row 1999.
    const auto last_delegate = [&] {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                  Q_ARG(int, view->property("count").toInt() - 1));
        return item;
    };
    // A QPointer turns null if the delegate is destroyed, so the check after loading never touches
    // a dangling pointer.
    const QPointer<QQuickItem> last = last_delegate();
    ASSERT_TRUE(last);
    // Scene coordinates include the view's scrolling, so an equal value later means that the row
    // has not moved on screen.
    const double shown_at = last->mapToScene(QPointF(0, 0)).y();

    ASSERT_TRUE(wait_for([&] { return view->property("count").toInt() == kItems; }));
    QMetaObject::invokeMethod(view, "forceLayout");
    ASSERT_TRUE(last);
    EXPECT_EQ(last.data(), last_delegate());
    EXPECT_EQ(last->property("index").toInt(), kItems - 1);
    EXPECT_DOUBLE_EQ(last->mapToScene(QPointF(0, 0)).y(), shown_at);
}

TEST_F(KeptRows, ACardBeingEditedSurvivesAProjectDeleteThatMovesOtherCards) {
    for (const bool with_conversations : {false, true}) {
        SCOPED_TRACE(with_conversations ? "with its conversations" : "keeping them");
        start_lists(many());
        window_.edit_card(QStringLiteral("c4"));  // in p2, between cards of p3
        ASSERT_TRUE(delegates("cards").at("c4")->property("editing").toBool());
        // Marked once the editor is open, so the marks sit on the delegates that are there during
        // the edit.
        mark_all();
        // Counts signals, not rows: a block of rows removed together would count once.
        QSignalSpy removed(window_.cards(), &QAbstractItemModel::rowsRemoved);

        window_.delete_project(QStringLiteral("p3"), with_conversations);
        ASSERT_TRUE(wait_for([&] { return !store().find_project("p3"); }));

        QQuickItem* edited = delegates("cards").at("c4");
        EXPECT_EQ(edited->property("mark").toString(), QStringLiteral("kept c4"));
        EXPECT_TRUE(edited->property("editing").toBool());
        EXPECT_EQ(app().workspace().board_editor(), BoardEditor::editing("c4"));
        if (with_conversations) {
            // c2, c5 and c8 each went on their own.
            EXPECT_EQ(removed.count(), 3);
            EXPECT_EQ(delegates("cards").size(), 6u);
        } else {
            // Keeping the conversations takes no card out, so even a removal followed by an
            // insertion would fail here.
            EXPECT_EQ(removed.count(), 0);
            EXPECT_EQ(delegates("cards").size(), 9u);
        }
        EXPECT_EQ(lost("cards"), std::vector<std::string>{});
        EXPECT_EQ(lost("conversations"), std::vector<std::string>{});

        // The second round starts its own application. The window goes first, as its bindings
        // still refer to the old one's models.
        shown.reset();
        app::App::slot().reset();
        app_.reset();
    }
}

// A lane's column counts are a child model of its row: a card moved to another column
// changes the counts in place.
TEST_F(KeptRows, ALanesCountsChangeInPlace) {
    start_lists(many());
    QAbstractItemModel* lanes = window_.lanes();
    // The counts role of a lane's row holds a nested model as a QObject pointer; its rows are the
    // board columns, with the count in the first cell.
    const auto counts_of = [&](int lane) {
        const auto& roles = lane_roles();
        return qobject_cast<ui::ListModel*>(static_cast<ui::ListModel*>(lanes)
                                                ->row(lane)[roles.index_of("counts")]
                                                .value<QObject*>());
    };
    const int general = 0;
    ASSERT_EQ(static_cast<ui::ListModel*>(lanes)->row(general)[lane_roles().index_of("id")],
              QStringLiteral("general"));
    // Held across the move to show that the child model itself survives: a replacement would make
    // counts_of return another pointer.
    const QPointer<ui::ListModel> counts = counts_of(general);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->row(0)[0].toInt(), 3);  // c3, c6 and c9 to do

    QSignalSpy reset(lanes, &QAbstractItemModel::modelReset);
    QSignalSpy counts_set(counts.data(), &QAbstractItemModel::dataChanged);
    window_.move_card(QStringLiteral("c3"), 2);
    EXPECT_EQ(window_.lanes(), lanes);
    EXPECT_EQ(counts_of(general), counts.data());
    EXPECT_EQ(counts->row(0)[0].toInt(), 2);
    EXPECT_EQ(counts->row(2)[0].toInt(), 1);
    // One change for column 0, from 3 to 2, and one for column 2, which gains the card.
    EXPECT_EQ(counts_set.count(), 2);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(KeptRows, StopPressedWhileAnotherConversationsJobsComeAndGoStillKillsTheJob) {
    AppData data = many();
    data.conversations[0].workdir = temp.folder("work-1").string();
    data.conversations[1].workdir = temp.folder("work-2").string();
    start_lists(std::move(data));
    // Messages go to the selected conversation, so sessions[0] belongs to c1 and sessions[1] to
    // c2. c1 is selected again at the end, and its jobs are the ones the list shows.
    app().turns().send_message("build");
    app().workspace().select_conversation("c2");
    app().turns().send_message("test");
    app().workspace().select_conversation("c1");
    ASSERT_EQ(recorder.sessions.size(), 2u);
    testing::RecordedSession& first = *recorder.sessions[0];
    testing::RecordedSession& second = *recorder.sessions[1];
    // Drops what the session has recorded so far, so that the last check sees just the kill.
    first.take();

    first.sink(E{E::Update{U{U::ToolCall{"t1", "bash", nlohmann::json{{"command", "make"}}}}}});
    first.sink(E{E::Update{U{U::JobStarted{"t1", "job-1", "make all"}}}});
    ASSERT_TRUE(wait_for([&] { return delegates("running_commands").size() == 1; }));
    mark("running_commands");
    QQuickItem* stop = delegates("running_commands").at("job-1");
    // With the 200 by 40 delegate at x 400 and y 0 this is (500, 20). It is worked out once, so
    // the release would also miss a row that has moved meanwhile.
    const QPoint centre =
        stop->mapToScene(QPointF(stop->width() / 2, stop->height() / 2)).toPoint();

    // A MouseArea emits clicked when the same item gets both press and release, so a delegate
    // rebuilt between the two would lose the click.
    QTest::mousePress(shown.get(), Qt::LeftButton, {}, centre);
    second.sink(E{E::Update{U{U::ToolCall{"t2", "bash", nlohmann::json{{"command", "npm"}}}}}});
    for (int i = 0; i < 50; ++i) {
        const std::string job = "other-" + std::to_string(i);
        second.sink(E{E::Update{U{U::JobStarted{"t2", job, "npm test"}}}});
        // Odd jobs end again, so 25 of the 50 are still running when the burst is over.
        if (i % 2)
            second.sink(E{E::Update{U{U::JobEnded{"t2", job, "completed", ""}}}});
    }
    // The last event: once it is in, the whole burst has been handled.
    second.sink(E{E::Update{U{U::ToolCall{"t3", "bash", nlohmann::json{{"command", "ls"}}}}}});
    ASSERT_TRUE(wait_for([&] {
        const auto& items = app().transcripts().find("c2")->second.items;
        const auto* last = items.empty() ? nullptr : items.back().get_if<ToolItem>();
        return last && last->call_id == "t3";
    }));
    QCoreApplication::processEvents();
    QTest::mouseRelease(shown.get(), Qt::LeftButton, {}, centre);

    EXPECT_EQ(delegates("running_commands").at("job-1")->property("mark").toString(),
              QStringLiteral("kept job-1"));
    // The kill goes to c1's session alone. The second session's record was not emptied earlier, so
    // its prompt is still there, with nothing after it.
    EXPECT_EQ(first.take(), std::vector<std::string>{"kill job-1"});
    EXPECT_EQ(second.take(), std::vector<std::string>{"prompt test"});
}

}  // namespace
}  // namespace orilo::app
