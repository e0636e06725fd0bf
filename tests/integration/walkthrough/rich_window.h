#pragma once

// A window with something of every kind in it, for the tests that walk the whole window: two
// projects with a conversation in every board column, one whose transcript holds every kind
// of item, and a client that signs in when told to and answers a new message with a waiting
// and a running tool and a permission question.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "store/state_file.h"
#include "store/transcript_file.h"
#include "window_driver.h"

namespace orilo::app {

// The answer of the stored conversation: one block of every kind.
inline const std::string kAnswer =
    "Here is the **plan**, with `make` and a [guide](https://orilo.example/guide).\n\n"
    "- read the notes\n- write the summary\n\n"
    "## What I found\n\n"
    "> The notes are short\n> and up to date.\n\n"
    "```python\nprint(\"hello\")\n```\n\n"
    "| file | lines |\n|---|---|\n| notes.txt | 1 |\n";

class RichWindow : public WindowDriver {
  protected:
    using json = nlohmann::json;

    // The client waits for the gate "checked" before it answers the session check, and for
    // "signed-in" before it reports the sign-in done.
    std::filesystem::path gate(const std::string& name) const {
        return scenario_.folder() / (name + ".gate");
    }

    json commands(bool signed_in) const {
        const json options = json::array({{{"kind", "allow_once"}, {"optionId", "yes"}},
                                          {{"kind", "reject_once"}, {"optionId", "no"}}});
        const auto tool = [](const std::string& id, const std::string& command,
                             const std::string& status) {
            return json{{"update",
                         {{"sessionUpdate", "tool_call"},
                          {"toolCallId", id},
                          {"title", "bash"},
                          {"status", status},
                          {"rawInput", {{"command", command}}}}}};
        };
        return {
            {"record", scenario_.record_path().string()},
            {"session_id", "sess-1"},
            {"estado",
             {{{"wait_file", gate("checked").string()}},
              testing::session(signed_in),
              testing::sent({{"event", "status"}, {"plan", "Pro"}, {"message", "ok"}})}},
            {"login",
             {testing::sent({{"event", "authorize_url"}, {"url", "https://orilo.example/a?c=1"}}),
              {{"wait_file", gate("signed-in").string()}},
              testing::sent({{"event", "logged_in"}, {"email", "ada@example.com"}})}},
            {"acp",
             {{"on",
               {{"session/prompt", json::array({tool("t-wait", "sleep 5", "pending"),
                                                tool("t-run", "make", "in_progress"),
                                                {{"request", "session/request_permission"},
                                                 {"id", 60},
                                                 {"await", true},
                                                 {"params",
                                                  {{"sessionId", "sess-1"},
                                                   {"toolCall",
                                                    {{"toolCallId", "t-ask"},
                                                     {"title", "bash"},
                                                     {"rawInput", {{"command", "rm -rf build"}}}}},
                                                   {"options", options}}}},
                                                {{"result", {{"stopReason", "end_turn"}}}}})}}}}}};
    }

    // Two projects, a conversation in every column, and one whose transcript holds every kind
    // of item; motion off, a window tall enough to show the whole transcript.
    // adjust changes the state before it is written.
    void write_first_state(const std::function<void(AppData&)>& adjust = {}) {
        AppData data;
        data.projects = {{"general", "General", 1, true}, {"site", "Website", 2, true}};
        const auto conversation = [&](std::string id, std::string project, std::string title,
                                      Column column) {
            Conversation c;
            c.id = std::move(id);
            c.project_id = std::move(project);
            c.title = std::move(title);
            c.title_set = true;
            c.description = "About " + c.title;
            c.workdir = work_.string();
            c.column = column;
            c.created_at = 1000;
            c.updated_at = 1000;
            return c;
        };
        data.conversations = {
            conversation("c-rich", "general", "Everything at once", Column::InProgress),
            conversation("c-todo", "general", "Plan the week", Column::Todo),
            conversation("c-review", "site", "Fix the footer", Column::InReview),
            conversation("c-done", "site", "Ship the logo", Column::Done),
        };
        data.settings.language = "en";
        data.settings.reduced_motion = true;
        data.settings.keep_terminal_orilo = false;
        data.settings.path_hint_dismissed = true;
        data.settings.window = WindowGeometry{0, 0, 1400, 2000};
        if (adjust)
            adjust(data);
        ASSERT_TRUE(write_state(data_dir_ / "state.json", data));
        std::filesystem::create_directories(data_dir_ / "transcripts");
        ToolItem done{"t1", "bash", "ls", ToolStatus::Done, "notes.txt\n", ""};
        ToolItem failed{"t2", "bash", "cat missing.txt", ToolStatus::Failed, "No such file\n", ""};
        ToolItem denied{"t3", "bash", "rm notes.txt", ToolStatus::Denied, "", ""};
        ApprovalItem allowed{"t4", "bash", "touch hello.txt", "", ApprovalState::Allowed};
        ApprovalItem refused{"t3", "bash", "rm notes.txt", "", ApprovalState::Denied};
        ASSERT_TRUE(write_transcript(
            data_dir_ / "transcripts" / "c-rich.json",
            Transcript{{Item(UserItem{"Show me what you can do", 1700000000000}),
                        Item(ThinkingItem{"The user wants every kind of answer."}), Item(done),
                        Item(failed), Item(refused), Item(denied), Item(allowed),
                        Item(AssistantItem{kAnswer, 1700000060000}),
                        Item(NoticeItem{"The agent stopped early.", NoticeLevel::Error})}}));
    }
};

}  // namespace orilo::app
