/*
 * Checks the lookup that takes just the settings out of a saved state, first from bytes in memory
 * and then from a file. Nullopt means the bytes gave no answer, which is kept apart from a default
 * Settings, the answer for a file that does not exist. Both tests compare against saved_settings,
 * which tricky_state carries among texts made to mislead a search.
 */
#include "store/peek_settings.h"

#include <gtest/gtest.h>

#include "store/json_codec.h"
#include "store/state_file.h"
#include "support/temp_dir.h"

namespace orilo {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

Settings saved_settings() {
    Settings s;
    s.dark = true;
    s.language = "es";
    s.window = WindowGeometry{-20, 30, 1000, 700};
    s.selected_conversation = "c1";
    return s;
}

// A state whose texts look like the settings' member.
AppData tricky_state() {
    AppData d;
    d.projects.push_back({"general", "General", 1, true});
    Conversation c;
    c.id = "c1";
    c.project_id = "general";
    c.title = "\"settings\": {\"dark\": false}";
    // JSON writes the final backslash as two, so the quote after them closes the text; a scan that
    // took that quote for an escaped one would run on.
    c.description = "ends in a backslash \\";
    c.created_at = c.updated_at = 1;
    d.conversations.push_back(c);
    d.settings = saved_settings();
    return d;
}

TEST(PeekSettings, FindsTheSettingsAsTheWholeReadDoes) {
    const std::string written = encode_state(tricky_state());
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<Settings> expected;
    };
    // The settings must be the last member to be found, so valid ones followed by projects give
    // nullopt. The cut drops three bytes, the settings' brace, a line feed and the outer brace,
    // which leaves both objects open.
    const Case cases[] = {
        {"as the program writes it", written, saved_settings()},
        {"compact, a text before it naming settings",
         R"({"version":1,"projects":[{"id":"x\\","name":"\"settings\":{}","created_at":1}],)"
         R"("settings":{"dark":true}})",
         [] {
             Settings s;
             s.dark = true;
             return s;
         }()},
        {"only a text names settings", R"({"version":1,"projects":[{"id":"\"settings\":{}"}]})",
         std::nullopt},
        {"the settings not last", R"({"version":1,"settings":{"dark":true},"projects":[]})",
         std::nullopt},
        {"a later member's name ending in settings",
         R"({"version":1,"settings":{"dark":true},"a\"settings":{}})", std::nullopt},
        {"cut short", written.substr(0, written.size() - 3), std::nullopt},
        {"settings of the wrong type", R"({"version":1,"settings":{"dark":"yes"}})", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(peek_settings_in(c.bytes), c.expected) << c.what;
}

TEST(PeekSettings, NoFileGivesTheDefaultsAndAnUnreadableOneIsLeftWhereItIs) {
    TempDir dir;
    EXPECT_EQ(peek_settings(dir / "state.json"), Settings{});

    ASSERT_TRUE(write_state(dir / "state.json", tricky_state()));
    EXPECT_EQ(peek_settings(dir / "state.json"), saved_settings());

    // The text breaks off after the colon, so the lookup has to fail, and it must do so without
    // moving or deleting the file.
    write_file(dir / "state.json", "{\"settings\": ");
    EXPECT_EQ(peek_settings(dir / "state.json"), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(dir / "state.json"));
}

}  // namespace
}  // namespace orilo
