/*
 * Runs whole turns of a conversation through the real controller and session spawner against a
 * scripted client process, and checks the live transcript, the saved one and what the client
 * received. Each test writes a JSON script of client actions, hands it to start_with, then acts as
 * the user by sending, answering, stopping or killing. Messages arrive while wait_for runs, so a
 * test waits for a visible condition before it asserts or takes the next step. The helpers share
 * the conversation "c1" and the session id "sess-1", which the script, the notifications and the
 * saved state have to agree on. Tests that loop over cases call TearDown and clear the data folder
 * themselves, so each case starts from fresh data.
 */
#include <signal.h>
#include <stdlib.h>

#include <fstream>

#include "app_fixture.h"
#include "fake_orilo_scenario.h"

namespace orilo::app {
namespace {

using nlohmann::json;

// A piece of streamed answer text. With reasoning set, the same notification carries a kind, and
// the text lands in a ThinkingItem instead of an AssistantItem.
json delta(std::string text, bool reasoning = false) {
    json params = {{"sessionId", "sess-1"}, {"text", std::move(text)}};
    if (reasoning)
        params["kind"] = "reasoning";
    return {{"notify", "orilo/assistant-delta"}, {"params", params}};
}
// Wraps a session update as a script action. Unlike notify, it adds no session id of its own.
json update(json value) {
    return {{"update", std::move(value)}};
}
// The session id is written into params here, replacing one already there, so callers pass just
// the fields of their own notification. params must be a JSON object, as a string key cannot be
// set on an array.
json notify(std::string method, json params) {
    params["sessionId"] = "sess-1";
    return {{"notify", std::move(method)}, {"params", std::move(params)}};
}
// Answers the prompt being served. The action names no request id; a script that wants to answer
// under a different id uses "answer" instead, as the "answer to another id" case does.
json end_turn() {
    return {{"result", {{"stopReason", "end_turn"}}}};
}

// The controller with the real session spawner; the terminal client is fake-orilo.
class WholeTurns : public testing::AppFixture {
  protected:
    // Order matters: the scenario has to exist and its environment variable be set before start,
    // because the client process inherits the environment it is launched with. The loop of the
    // poster is switched on last, as app() is there only after start.
    void start_with(const json& acp, App::Options options = {}) {
        scenario = std::make_unique<testing::FakeOriloScenario>(
            json{{"session_id", "sess-1"}, {"acp", acp}});
        // The scenario supplies the variable's name, while TearDown clears it under a literal
        // name; the two have to stay the same. setenv overwrites, so a second start_with in one
        // test points new clients at the new scenario.
        const auto [name, value] = scenario->environment();
        ::setenv(name.c_str(), value.c_str(), 1);
        AppData data = sample();
        data.conversations[0].workdir = temp.folder("work").string();
        data.settings.orilo_binary = testing::FakeOriloScenario::program().string();
        start(std::move(data), std::move(options));
        app().poster().set_loop_running(true);
    }
    // Looping tests call this by hand after each case and the framework calls it again at the end,
    // so it must bear running twice; the check of app_ covers a call when no program is present.
    // The variable is removed so that it does not leak into later tests of the same process.
    void TearDown() override {
        if (app_)
            app().poster().set_loop_running(false);
        ::unsetenv("FAKE_ORILO_SCENARIO");
        AppFixture::TearDown();
    }

    // The live items, not a copy. The transcript of "c1" must already be loaded, since the result
    // of find is used directly. Pointers into the list should not be kept across a wait_for,
    // during which items can be added.
    const std::vector<Item>& items() { return app().transcripts().find("c1")->second.items; }
    // The first approval in the transcript decides: with one answered and a later one pending this
    // returns false. A test with several prompts has to count them itself.
    bool has_pending_approval() {
        for (const Item& item : items()) {
            if (const auto* approval = item.get_if<ApprovalItem>())
                return approval->state == ApprovalState::Pending;
        }
        return false;
    }
    // Covers the turn only. A background job or a live client can remain after this has become
    // false.
    bool running() { return app().turns().running_ids().contains("c1"); }
    int running_jobs() { return static_cast<ui::ListModel*>(window_.running_commands())->count(); }
    // Reads the file anew at each call and returns a copy, so a pointer from get_if is valid only
    // while the returned vector is kept. A transcript that cannot be read comes back as an empty
    // list and shows up in a size check.
    std::vector<Item> saved_items() {
        return read_transcript(data_dir / "transcripts/c1.json").value_or(Transcript{}).items;
    }
    // Searches from the newest item back, so earlier notices do not matter. Gives an empty string
    // when there is none, which lets a wait poll it before the notice arrives.
    std::string last_notice() {
        for (auto it = items().rbegin(); it != items().rend(); ++it) {
            if (const auto* notice = it->get_if<NoticeItem>())
                return notice->text;
        }
        return {};
    }

    std::unique_ptr<testing::FakeOriloScenario> scenario;
};

// The plain course of a turn: reasoning, text, a tool that asks first, its output and a closing
// text, followed from the live prompt to the saved files and the client's own log.
TEST_F(WholeTurns, AStreamedAnswerWithAToolAndAnAnsweredPermission) {
    // The ids differ from the kinds on purpose of the check below: Allow has to be translated to
    // the id of the allow_once option, "yes", and not sent as the kind.
    const json options = json::array({{{"kind", "allow_once"}, {"optionId", "yes"}},
                                      {{"kind", "reject_once"}, {"optionId", "no"}}});
    // Because the request has await set, the script stays there until it is answered. The tool
    // output and "Built." therefore cannot arrive before the click on Allow.
    start_with(
        {{"on",
          {{"session/prompt",
            json::array({delta("Looking at the build", true),
                         delta("I will run make."),
                         update({{"sessionUpdate", "tool_call"},
                                 {"toolCallId", "t1"},
                                 {"title", "bash"},
                                 {"rawInput", {{"command", "make"}}}}),
                         {{"request", "session/request_permission"},
                          {"id", 50},
                          {"await", true},
                          {"params",
                           {{"sessionId", "sess-1"},
                            {"toolCall",
                             {{"toolCallId", "t1"},
                              {"title", "bash"},
                              {"rawInput", {{"command", "make"}}}}},
                            {"options", options}}}},
                         notify("orilo/tool-output", {{"callId", "t1"}, {"text", "cc main.c\n"}}),
                         update({{"sessionUpdate", "tool_call_update"},
                                 {"toolCallId", "t1"},
                                 {"status", "completed"}}),
                         delta("Built."),
                         end_turn()})}}}});

    app().turns().send_message("Build it");
    // The prompt must be in the transcript before it can be answered; sending the message merely
    // starts the exchange.
    ASSERT_TRUE(wait_for([&] { return has_pending_approval(); }));
    // The program names a request by the text of its JSON id, so the number 50 of the script is
    // "50" here.
    app().turns().answer_permission("50", ui::PermissionChoice::Allow);
    ASSERT_TRUE(wait_for([&] { return !running(); }));

    const std::vector<Item> saved = saved_items();
    // Eight script actions and the user's message make six items: the tool output and the
    // completion change the tool's row, and the end of the turn adds none. "Built." is an item of
    // its own because the tool and its approval stand between it and the earlier text.
    ASSERT_EQ(saved.size(), 6u);
    EXPECT_EQ(saved[0].get_if<UserItem>()->text, "Build it");
    EXPECT_EQ(saved[1].get_if<ThinkingItem>()->text, "Looking at the build");
    EXPECT_EQ(saved[2].get_if<AssistantItem>()->text, "I will run make.");
    ASSERT_TRUE(saved[3].is<ToolItem>());
    EXPECT_EQ(saved[3].get_if<ToolItem>()->status, ToolStatus::Done);
    EXPECT_EQ(saved[3].get_if<ToolItem>()->output, "cc main.c\n");
    ASSERT_TRUE(saved[4].is<ApprovalItem>());
    EXPECT_EQ(saved[4].get_if<ApprovalItem>()->state, ApprovalState::Allowed);
    EXPECT_EQ(saved[5].get_if<AssistantItem>()->text, "Built.");
    EXPECT_EQ(conversation("c1").column, Column::InReview);
    // The session id given by the client is kept in the saved state, not just in memory.
    EXPECT_EQ(saved_state().conversations[0].acp_session_id, "sess-1");

    bool answered = false;
    for (const std::string& line : scenario->received_lines()) {
        const json message = json::parse(line);
        // The default of null keeps messages without an id from matching. The program's own
        // requests may carry the same number, so a message counts as the answer only if it also
        // has a result.
        if (message.value("id", json()) == 50 && message.contains("result"))
            answered = message["result"]["outcome"]["optionId"] == "yes";
    }
    EXPECT_TRUE(answered);
}

TEST_F(WholeTurns, AJobIsListedUntilItEndsAndAFailedKillIsNoted) {
    // The prompt's script is a list of lists here: the first prompt plays the first list, the
    // second prompt the next. The job thus outlives turn one and ends in turn two.
    start_with(
        {{"on",
          {{"session/prompt",
            json::array(
                {json::array({update({{"sessionUpdate", "tool_call"},
                                      {"toolCallId", "t2"},
                                      {"title", "bash"},
                                      {"rawInput", {{"command", "npm run dev"}}}}),
                              notify("orilo/tool-job-start",
                                     {{"callId", "t2"}, {"jobId", "j1"}, {"label", "npm run dev"}}),
                              end_turn()}),
                 json::array({notify("orilo/tool-job-end",
                                     {{"callId", "t2"}, {"jobId", "j1"}, {"status", "completed"}}),
                              end_turn()})})},
           {"orilo/job-kill",
            json::array({{{"error", {{"code", -32000}, {"message", "no such job"}}}}})}}}});

    app().turns().send_message("Start the server");
    ASSERT_TRUE(wait_for([&] { return !running(); }));
    // The turn has ended, but the job it started is still listed.
    EXPECT_EQ(running_jobs(), 1);

    app().turns().kill_job("j1");
    ASSERT_TRUE(
        wait_for([&] { return last_notice().starts_with("Could not stop npm run dev: "); }));
    // The agent's own words, not the error's inner form.
    EXPECT_EQ(last_notice(), "Could not stop npm run dev: no such job");
    // A refused kill leaves the job in the list; it goes only when its end is reported, which the
    // next turn's script does.
    EXPECT_EQ(running_jobs(), 1);

    app().turns().send_message("Thanks");
    // Both conditions are needed: the job count shows that the second script has played, and the
    // turn must have finished as well.
    ASSERT_TRUE(wait_for([&] { return !running() && running_jobs() == 0; }));
    int agent_runs = 0;
    // The client program may be run for other purposes too, so only runs whose last argument is
    // "acp" are counted as agents.
    for (const json& run : scenario->runs())
        agent_runs += run["argv"].back() == "acp" ? 1 : 0;
    EXPECT_EQ(agent_runs, 1);  // one client served both turns
}

// Stop while a tool runs: the agent answers the cancel, and the tool, which never finished,
// ends failed with what it printed.
TEST_F(WholeTurns, AToolStillRunningAtStopEndsFailed) {
    start_with(
        {{"on",
          {{"session/prompt",
            json::array({update({{"sessionUpdate", "tool_call"},
                                 {"toolCallId", "t1"},
                                 {"title", "grep"},
                                 {"rawInput", {{"pattern", "TODO"}}}}),
                         notify("orilo/tool-output", {{"callId", "t1"}, {"text", "a.c:3\n"}}),
                         {{"wait_for", "session/cancel"}},
                         {{"result", {{"stopReason", "cancelled"}}}}})}}}});
    app().turns().send_message("Find the TODOs");
    // The size and type are tested before the item is read, as early polls find just the user's
    // message. Waiting for the output makes sure Stop falls while the tool has printed something
    // but has not finished.
    ASSERT_TRUE(wait_for([&] {
        return items().size() > 1 && items()[1].is<ToolItem>() &&
               items()[1].get_if<ToolItem>()->output == "a.c:3\n";
    }));
    EXPECT_EQ(items()[1].get_if<ToolItem>()->status, ToolStatus::Running);
    app().turns().stop_turn();
    ASSERT_TRUE(wait_for([&] { return !running(); }));
    const std::vector<Item> saved = saved_items();
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[1].get_if<ToolItem>()->status, ToolStatus::Failed);
    EXPECT_EQ(saved[1].get_if<ToolItem>()->output, "a.c:3\n");
    EXPECT_EQ(last_notice(), "Stopped.");
}

TEST_F(WholeTurns, AClientThatCrashesMidTurnEndsIt) {
    // The client writes part of an answer, prints to stderr, pauses 50 ms and exits with code 3,
    // never answering the prompt.
    start_with({{"on",
                 {{"session/prompt", json::array({delta("Partial answer"),
                                                  {{"stderr", "fatal: out of memory"}},
                                                  {{"sleep_ms", 50}},
                                                  {{"exit", 3}}})}}}});
    app().turns().send_message("Go");
    ASSERT_TRUE(wait_for([&] { return !running(); }));
    // The exit is reported once the child has been reaped, a moment after the turn ended.
    ASSERT_TRUE(wait_for([&] { return app().turns().agents().empty(); }));
    // The prompt's answer never comes: the session ends the turn before it reports the exit.
    EXPECT_EQ(last_notice(),
              "orilo code stopped while answering. Send the message again to restart it.");
    const std::vector<Item> saved = saved_items();
    // The user's message, the partial answer and one notice: the later report of the exit must not
    // add a second notice, and the text already streamed is kept.
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1].get_if<AssistantItem>()->text, "Partial answer");
    EXPECT_EQ(conversation("c1").column, Column::InReview);
}

TEST_F(WholeTurns, OutputAfterTheTurnIsSavedWhenTheConversationIsArchived) {
    // The job writes once more after the turn, when asked to stop, and the client exits.
    start_with(
        {{"on",
          {{"session/prompt",
            json::array({update({{"sessionUpdate", "tool_call"},
                                 {"toolCallId", "t2"},
                                 {"title", "bash"},
                                 {"rawInput", {{"command", "npm run dev"}}}}),
                         notify("orilo/tool-job-start",
                                {{"callId", "t2"}, {"jobId", "j1"}, {"label", "npm run dev"}}),
                         end_turn()})},
           {"orilo/job-kill",
            json::array({{{"result", json::object()}},
                         notify("orilo/tool-output", {{"callId", "t2"}, {"text", "bye\n"}}),
                         {{"exit", 0}}})}}}});
    app().turns().send_message("Start the server");
    ASSERT_TRUE(wait_for([&] { return !running(); }));
    app().turns().kill_job("j1");
    // The client exits as its last action, so once no agent is left its final output has been
    // taken in as well.
    ASSERT_TRUE(wait_for([&] { return app().turns().agents().empty(); }));
    // An exit with code 0 outside a turn leaves no notice; just the message and the tool's row
    // remain.
    ASSERT_EQ(items().size(), 2u);
    ASSERT_EQ(items()[1].get_if<ToolItem>()->output, "bye\n");
    ASSERT_EQ(saved_items()[1].get_if<ToolItem>()->output, "");  // streamed, not saved yet

    // Archiving is what has to write the late output. Up to here the file still holds the empty
    // output from the end of the turn, so "bye\n" in the next read can come only from this step.
    app().workspace().remove_conversation("c1", false);
    ASSERT_TRUE(wait_for([&] { return conversation("c1").archived; }));
    const std::vector<Item> saved = saved_items();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].get_if<ToolItem>()->output, "bye\n");
}

// Announces a tool call. Announcing the same id twice is allowed in a script and gives two rows.
json tool_call(std::string id, std::string title, json raw_input) {
    return update({{"sessionUpdate", "tool_call"},
                   {"toolCallId", std::move(id)},
                   {"title", std::move(title)},
                   {"rawInput", std::move(raw_input)}});
}
// Completion that carries the output in the update itself, in the protocol's nested content
// blocks, instead of streaming it through orilo/tool-output.
json finished(std::string id, std::string output) {
    return update(
        {{"sessionUpdate", "tool_call_update"},
         {"toolCallId", std::move(id)},
         {"status", "completed"},
         {"content", json::array({{{"type", "content"},
                                   {"content", {{"type", "text"}, {"text", output}}}}})}});
}
// A permission request for a bash command. With await false the script goes straight on, which is
// how two requests come to be pending at once.
json ask(int request, std::string id, std::string command, bool await = true) {
    return {{"request", "session/request_permission"},
            {"id", request},
            {"await", await},
            {"params",
             {{"sessionId", "sess-1"},
              {"toolCall",
               {{"toolCallId", std::move(id)},
                {"title", "bash"},
                {"rawInput", {{"command", std::move(command)}}}}},
              {"options", json::array({{{"kind", "allow_once"}, {"optionId", "yes"}},
                                       {{"kind", "reject_once"}, {"optionId", "no"}}})}}}};
}

// The outcome the program sent for the request, "" while it has sent none.
std::string answer_to(const testing::FakeOriloScenario& scenario, int request) {
    // The log is read from its start and the first answer found is returned, so request ids must
    // not be reused within a scenario.
    for (const std::string& line : scenario.received_lines()) {
        const json message = json::parse(line);
        if (message.value("id", json()) == request && message.contains("result")) {
            const json& outcome = message["result"]["outcome"];
            // A chosen option is reported by its id, for example "yes". A request that was turned
            // down has no optionId, so the inner default supplies its outcome, "cancelled".
            return outcome.value("optionId", outcome.value("outcome", std::string()));
        }
    }
    return {};
}

// Two calls announced under one id, each with its prompt; then, in the next turn, the agent
// reports the denied one done. Each row follows its own prompt, and turn 1 stays as it ended.
TEST_F(WholeTurns, ARowFollowsItsOwnPromptAndALaterTurnCannotRewriteIt) {
    // Request 50 does not hold the script and 51 does, so both prompts stand together and the
    // completion of "t1" comes after both are answered. The second list then reports on "t1"
    // again, in a turn that never announced it.
    start_with(
        {{"on",
          {{"session/prompt",
            json::array(
                {json::array({tool_call("t1", "bash", {{"command", "echo one"}}),
                              tool_call("t1", "bash", {{"command", "rm -rf /important"}}),
                              ask(50, "t1", "echo one", false), ask(51, "t1", "rm -rf /important"),
                              finished("t1", "one\n"), end_turn()}),
                 json::array({finished("t1", "removed /important\n"),
                              notify("orilo/tool-output", {{"callId", "t1"}, {"text", "more"}}),
                              update({{"sessionUpdate", "tool_call_update"},
                                      {"toolCallId", "t1"},
                                      {"status", "in_progress"}}),
                              delta("All done."), end_turn()})})}}}});

    app().turns().send_message("Tidy up");
    ASSERT_TRUE(wait_for([&] {
        // Counted by hand because has_pending_approval stops at the first approval and could not
        // tell one prompt from two.
        int pending = 0;
        for (const Item& item : items()) {
            if (const auto* approval = item.get_if<ApprovalItem>())
                pending += approval->state == ApprovalState::Pending ? 1 : 0;
        }
        return pending == 2;
    }));
    ASSERT_EQ(items().size(), 5u);
    app().turns().answer_permission("50", ui::PermissionChoice::Allow);
    // The effect of an answer on its row is immediate, so no wait is needed. The command tells the
    // rows apart, as their ids are equal: "echo one" runs while the other still waits.
    EXPECT_EQ(items()[1].get_if<ToolItem>()->status, ToolStatus::Running);
    EXPECT_EQ(items()[2].get_if<ToolItem>()->status, ToolStatus::Pending);
    app().turns().answer_permission("51", ui::PermissionChoice::Deny);
    ASSERT_TRUE(wait_for([&] { return !running(); }));
    EXPECT_EQ(answer_to(*scenario, 50), "yes");
    EXPECT_EQ(answer_to(*scenario, 51), "no");

    app().turns().send_message("Anything else?");
    ASSERT_TRUE(wait_for([&] { return !running(); }));
    const std::vector<Item> saved = saved_items();
    // Five items from turn one, then the new message and "All done."; the three reports on "t1" in
    // turn two add no row.
    ASSERT_EQ(saved.size(), 7u);
    const auto* one = saved[1].get_if<ToolItem>();
    const auto* other = saved[2].get_if<ToolItem>();
    EXPECT_EQ(one->target, "echo one");
    EXPECT_EQ(one->status, ToolStatus::Done);
    EXPECT_EQ(one->output, "one\n");
    EXPECT_EQ(other->target, "rm -rf /important");
    EXPECT_EQ(other->status, ToolStatus::Denied);
    // Neither the output of the allowed call nor the two texts sent in turn two may appear on the
    // denied row.
    EXPECT_EQ(other->output, "");
    EXPECT_EQ(saved[3].get_if<ApprovalItem>()->state, ApprovalState::Allowed);
    EXPECT_EQ(saved[4].get_if<ApprovalItem>()->state, ApprovalState::Denied);
    EXPECT_EQ(saved[5].get_if<UserItem>()->text, "Anything else?");
    EXPECT_EQ(saved[6].get_if<AssistantItem>()->text, "All done.");
}

// After the end of the turn the agent goes on: an answer, a tool, a report on the turn's tool
// and a permission request. The request is turned down at once, in every mode, and nothing of
// it shows.
TEST_F(WholeTurns, WhatComesAfterTheTurnEndedIsTurnedDownAndIgnored) {
    for (const Mode mode : {Mode::Ask, Mode::Auto}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The agent goes on once the program has taken the turn's end.
        const std::filesystem::path ended =
            temp.folder("gate-" + std::to_string(static_cast<int>(mode))) / "ended";
        start_with(
            {{"on",
              {{"session/prompt",
                json::array({tool_call("t1", "grep", {{"pattern", "TODO"}}),
                             delta("Answer."),
                             end_turn(),
                             {{"wait_file", ended.string()}},
                             delta(" And a late word."),
                             tool_call("t2", "grep", {{"pattern", "late"}}),
                             notify("orilo/tool-output", {{"callId", "t1"}, {"text", "late"}}),
                             update({{"sessionUpdate", "tool_call_update"},
                                     {"toolCallId", "t1"},
                                     {"status", "failed"}}),
                             ask(60, "t1", "rm -rf ~/late-approval-1")})}}}});
        // Set after start_with, which loads the sample data anew, and before the message is sent.
        conversation("c1").mode = mode;

        app().turns().send_message("Look for TODOs");
        ASSERT_TRUE(wait_for([&] { return !running(); }));
        std::ofstream(ended).close();
        // The request is the script's last action. Once its answer is logged, the late messages
        // sent before it have been read too, so the checks that nothing changed are not merely
        // early.
        ASSERT_TRUE(wait_for([&] { return answer_to(*scenario, 60) != ""; }));
        EXPECT_EQ(answer_to(*scenario, 60), "cancelled");
        EXPECT_FALSE(running());
        ASSERT_EQ(items().size(), 3u);
        // No completion was ever reported for the tool: the normal end of the turn marks it Done,
        // whereas a cancelled turn marks it Failed. The late "failed" does not alter that.
        EXPECT_EQ(items()[1].get_if<ToolItem>()->status, ToolStatus::Done);
        EXPECT_EQ(items()[1].get_if<ToolItem>()->output, "");
        EXPECT_EQ(items()[2].get_if<AssistantItem>()->text, "Answer.");
        EXPECT_EQ(conversation("c1").mode, mode);
        // The program is stopped before its data folder is deleted, so it cannot write there
        // afterwards, and the next mode begins with no saved state.
        TearDown();
        std::filesystem::remove_all(data_dir);
    }
}

// Stop while a prompt waits and the agent takes its time to end: the prompt is answered at
// once and shows so; a click on it changes nothing; a request that comes meanwhile is turned
// down, Auto or not.
TEST_F(WholeTurns, StopAnswersThePromptAtOnceWhileTheAgentEnds) {
    // Only the folder is made here. The script waits for the file, which keeps the turn open until
    // the test creates it.
    const std::filesystem::path gate = temp.folder("gate") / "go";
    start_with(
        {{"on",
          {{"session/prompt", json::array({tool_call("t1", "bash", {{"command", "make"}}),
                                           ask(50, "t1", "make"),
                                           {{"wait_for", "session/cancel"}},
                                           ask(51, "t1", "make install"),
                                           {{"wait_file", gate.string()}},
                                           {{"result", {{"stopReason", "cancelled"}}}}})}}}});
    app().turns().send_message("Build it");
    ASSERT_TRUE(wait_for([&] { return has_pending_approval(); }));
    // Switched once prompt 50 is already waiting, so Auto bears on request 51, which must be
    // turned down even though the mode would not ask.
    conversation("c1").mode = Mode::Auto;

    app().turns().stop_turn();
    // These checks follow stop_turn without a wait: the prompt expires and its tool is denied
    // within the call, while the turn goes on because the agent is held at the gate.
    EXPECT_TRUE(running());
    ASSERT_EQ(items().size(), 3u);
    EXPECT_EQ(items()[1].get_if<ToolItem>()->status, ToolStatus::Denied);
    EXPECT_EQ(items()[2].get_if<ApprovalItem>()->state, ApprovalState::Expired);
    app().turns().answer_permission("50", ui::PermissionChoice::Allow);
    EXPECT_EQ(items()[2].get_if<ApprovalItem>()->state, ApprovalState::Expired);
    // The expired prompt is on disk before the turn has ended, so it would not come back as
    // pending if the program were closed now.
    EXPECT_EQ(saved_items()[2].get_if<ApprovalItem>()->state, ApprovalState::Expired);

    ASSERT_TRUE(wait_for([&] { return answer_to(*scenario, 51) != ""; }));
    EXPECT_EQ(answer_to(*scenario, 50), "cancelled");
    EXPECT_EQ(answer_to(*scenario, 51), "cancelled");
    // Request 51 was answered without being shown: the transcript still has the message, the tool
    // and the first prompt.
    EXPECT_EQ(items().size(), 3u);
    std::ofstream(gate).close();
    ASSERT_TRUE(wait_for([&] { return !running(); }));
    EXPECT_EQ(last_notice(), "Stopped.");
    EXPECT_EQ(saved_items()[2].get_if<ApprovalItem>()->state, ApprovalState::Expired);
}

// An agent that does not answer a cancelled prompt, or answers it under another id: the turn
// ends a while after Stop as if the client had stopped, and the next message starts afresh.
TEST_F(WholeTurns, AStopThatGetsNoAnswerEndsTheSession) {
    const struct {
        const char* name;
        // Actions appended after the script has seen the cancel. An empty list leaves the client
        // silent; the other case answers request 999, which is not the prompt's id and must not
        // count as its end.
        json after_cancel;
    } cases[] = {
        {"no answer", json::array()},
        {"answer to another id",
         json::array({{{"answer", {{"id", 999}, {"result", {{"stopReason", "cancelled"}}}}}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json prompt = json::array({update({{"sessionUpdate", "tool_call"},
                                           {"toolCallId", "t1"},
                                           {"title", "bash"},
                                           {"rawInput", {{"command", "sleep 600"}}}}),
                                   {{"wait_for", "session/cancel"}}});
        for (const json& action : c.after_cancel)
            prompt.push_back(action);
        App::Options options;
        // Shortens the time allowed for an answer to the cancel, so each case gives up after 300
        // ms.
        options.turns.cancel_answer = std::chrono::milliseconds(300);
        start_with({{"on", {{"session/prompt", prompt}}}}, options);

        app().turns().send_message("Wait forever");
        // The message and the tool's row: the tool proves that the client is serving the prompt,
        // so Stop has a prompt to cancel and takes the timed path.
        ASSERT_TRUE(wait_for([&] { return items().size() == 2; }));
        app().turns().stop_turn();
        ASSERT_TRUE(wait_for([&] { return !running(); }));
        EXPECT_TRUE(app().turns().agents().empty());
        EXPECT_EQ(last_notice(), "orilo code stopped.");
        const std::vector<Item> saved = saved_items();
        ASSERT_EQ(saved.size(), 3u);
        EXPECT_EQ(saved[1].get_if<ToolItem>()->status, ToolStatus::Failed);
        EXPECT_EQ(saved[2].get_if<NoticeItem>()->text, "orilo code stopped.");
        EXPECT_EQ(conversation("c1").column, Column::InReview);

        app().turns().send_message("Again");
        // Two runs in the same scenario show that a new client was launched for the second
        // message, unlike the job test, where one client serves both turns.
        ASSERT_TRUE(wait_for([&] {
            int acp_runs = 0;
            for (const json& run : scenario->runs())
                acp_runs += run["argv"].back() == "acp" ? 1 : 0;
            return acp_runs == 2;
        }));
        // The new client plays the same script and waits for a cancel that has not been sent, so
        // this turn is still open.
        EXPECT_TRUE(running());
        TearDown();
        std::filesystem::remove_all(data_dir);
    }
}

// A client that hangs while the session is set up has no prompt to cancel: Stop ends the
// session and the turn at once, as a stop, and the client is stopped.
TEST_F(WholeTurns, AStopDuringTheSetupEndsTheTurnAtOnce) {
    for (const char* hung : {"initialize", "session/new"}) {
        SCOPED_TRACE(hung);
        App::Options options;
        options.turns.cancel_answer = std::chrono::milliseconds(50);
        // An empty action list means the client receives the method and never replies.
        start_with({{"on", {{hung, json::array()}}}}, options);
        app().turns().send_message("Hello");
        // Stop is pressed only after the client has logged the method under test; earlier, it
        // would interrupt a different point of the setup.
        ASSERT_TRUE(wait_for([&] {
            for (const std::string& line : scenario->received_lines()) {
                if (json::parse(line).value("method", "") == hung)
                    return true;
            }
            return false;
        }));
        // Taken before Stop, to check later that this very process is gone.
        const int pid = scenario->runs().at(0).at("pid").get<int>();

        app().turns().stop_turn();
        // No waiting here: without a prompt to cancel, the turn and the agent are gone by the time
        // stop_turn returns.
        EXPECT_FALSE(running());
        EXPECT_TRUE(app().turns().agents().empty());
        EXPECT_EQ(last_notice(), "Stopped.");
        const std::vector<Item> saved = saved_items();
        ASSERT_EQ(saved.size(), 2u);
        EXPECT_EQ(saved[1].get_if<NoticeItem>()->level, NoticeLevel::Info);
        EXPECT_EQ(conversation("c1").column, Column::InReview);
        // Signal 0 sends nothing and just tests whether the process exists. ESRCH comes only once
        // it has exited and been reaped, since a zombie still counts as existing; hence the wait.
        EXPECT_TRUE(wait_for([&] { return ::kill(pid, 0) != 0 && errno == ESRCH; }));

        // Nothing more comes of the stopped session, past the prompt-cancel limit either.
        QTest::qWait(200);
        // The 200 ms pause is four times the 50 ms limit, so a cancel timer left running would
        // have fired by now and added "orilo code stopped." as a third item.
        EXPECT_EQ(last_notice(), "Stopped.");
        EXPECT_EQ(saved_items().size(), 2u);
        TearDown();
        std::filesystem::remove_all(data_dir);
    }
}

}  // namespace
}  // namespace orilo::app
