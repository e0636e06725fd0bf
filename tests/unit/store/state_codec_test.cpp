/*
 * Pins down which JSON texts the state reader accepts, what it fills in for absent members, and
 * the exact text the writer produces. The reader's rules are a table run through one parameterised
 * test, where a case either names a check for the decoded AppData or expects a refusal. The
 * writer's tests compare encode_state with a literal text and pass its output back through
 * decode_state. Together they hold that written data reads back equal, while members the program
 * does not know are accepted once and lost at the next save.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/json_codec.h"

namespace orilo {
namespace {

// A valid conversation object with one member replaced, removed (value "") or added.
std::string conversation(const std::string& extra = "") {
    // The closing brace is added last, so extra goes in as further members and needs its own
    // leading comma. It can only add: naming a member already present, as in ,"created_at":7,
    // makes a duplicate key, which the reader refuses. Cases that need another value for a
    // required member spell out the whole object.
    return R"({"id":"c1","project_id":"general","title":"T","created_at":5,"updated_at":6)" +
           extra + "}";
}
std::string with_conversation(const std::string& conv) {
    // Version is required, so the wrapper supplies it; a refusal then comes from conv and not from
    // its surroundings.
    return R"({"version":1,"conversations":[)" + conv + "]}";
}
std::string with_settings(const std::string& settings) {
    // Takes any JSON value, not just an object, which lets cases pass null or the array form.
    return R"({"version":1,"settings":)" + settings + "}";
}

struct Case {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    // A std::string because two cases contain a NUL and give their length. {"version":1} is 13
    // bytes, so a length of 16 takes in the NUL and the two bytes after it; a char pointer would
    // end at the NUL and the text would look valid.
    std::string json;
    std::function<void(const AppData&)> check;  // empty: the read must fail
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing parameter is printed as a dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state of its own; it only hands each Case to the test below.
class StateReader : public testing::TestWithParam<Case> {};

TEST_P(StateReader, ReadsOrRefuses) {
    const Case& c = GetParam();
    // The whole text has to be one value. White space may follow it, but a second value, a
    // comment, a NUL or a byte order mark in front makes the read fail.
    auto result = decode_state(c.json);
    // A Case given nullptr has an empty function, which tests as false.
    if (!c.check) {
        EXPECT_FALSE(result.ok()) << c.json;
        return;
    }
    // An assertion and not an expectation, so that value() is not called on a failed result.
    ASSERT_TRUE(result.ok()) << c.json << "\n" << result.error().message;
    c.check(result.value());
}

// The returned reference points into d. The size check cannot be an ASSERT, since that needs a
// function returning void, so at() guards the empty list: it throws, and GoogleTest reports the
// exception as a failure.
const Conversation& only(const AppData& d) {
    EXPECT_EQ(d.conversations.size(), 1u);
    return d.conversations.at(0);
}

// Types are strict. Integers allow no fraction, exponent or quotes: 4294967295 is the highest
// version, 18446744073709551615 the highest time stamp, and one more is refused in both. Null
// means unset for optionals such as workdir and window, and is refused for mode, column,
// description, view, settings, projects and version. View may also be an object whose sole member
// is the name with the value null, as in {"kanban":null}. One bad element fails the whole read.
// The unknown value nested 100000 deep must be passed over, which recursion per level could not do
// without risking the stack.
INSTANTIATE_TEST_SUITE_P(
    Rules, StateReader,
    testing::Values(
        // Defaults
        Case{"version_only", R"({"version":1})",
             [](const AppData& d) {
                 // The reader adds no general project of its own; Store::load does that.
                 EXPECT_TRUE(d.projects.empty());
                 EXPECT_TRUE(d.conversations.empty());
                 EXPECT_EQ(d.settings, Settings{});
                 // Checked by itself because this flag defaults to true, unlike the other settings
                 // flags, and the comparison with Settings{} would hold whatever the default was.
                 EXPECT_TRUE(d.settings.keep_terminal_orilo);
             }},
        Case{"version_missing", R"({"projects":[],"conversations":[]})", nullptr},
        Case{"version_7_kept", R"({"version":7})",
             [](const AppData& d) { EXPECT_EQ(d.version, 7u); }},
        Case{"conversation_defaults", with_conversation(conversation()),
             [](const AppData& d) {
                 // The object carries just the five required members, so the values below, apart
                 // from the two time stamps, are defaults.
                 const Conversation& c = only(d);
                 EXPECT_EQ(c.description, "");
                 EXPECT_FALSE(c.title_set);
                 EXPECT_FALSE(c.workdir);
                 EXPECT_EQ(c.column, Column::Todo);
                 EXPECT_FALSE(c.acp_session_id);
                 EXPECT_FALSE(c.archived);
                 EXPECT_EQ(c.mode, Mode::Ask);
                 EXPECT_EQ(c.created_at, 5u);
                 EXPECT_EQ(c.updated_at, 6u);
             }},
        Case{"conversation_without_created_at",
             with_conversation(R"({"id":"c1","project_id":"p","title":"T","updated_at":6})"),
             nullptr},
        Case{"project_without_expanded",
             R"({"version":1,"projects":[{"id":"p","name":"P","created_at":1}]})",
             [](const AppData& d) {
                 // Stops the check before the index below could reach into an empty list.
                 ASSERT_EQ(d.projects.size(), 1u);
                 EXPECT_TRUE(d.projects[0].expanded);
             }},
        Case{"project_without_name", R"({"version":1,"projects":[{"id":"p","created_at":1}]})",
             nullptr},
        Case{"settings_empty_object", with_settings("{}"),
             [](const AppData& d) { EXPECT_EQ(d.settings, Settings{}); }},
        // Nulls
        Case{"workdir_null", with_conversation(conversation(R"(,"workdir":null)")),
             [](const AppData& d) { EXPECT_FALSE(only(d).workdir); }},
        Case{"workdir_text", with_conversation(conversation(R"(,"workdir":"/w")")),
             [](const AppData& d) { EXPECT_EQ(only(d).workdir, "/w"); }},
        Case{"mode_null", with_conversation(conversation(R"(,"mode":null)")), nullptr},
        Case{"column_null", with_conversation(conversation(R"(,"column":null)")), nullptr},
        Case{"description_null", with_conversation(conversation(R"(,"description":null)")),
             nullptr},
        Case{"view_null", with_settings(R"({"view":null})"), nullptr},
        Case{"settings_null", with_settings("null"), nullptr},
        Case{"projects_null", R"({"version":1,"projects":null})", nullptr},
        Case{"version_null", R"({"version":null})", nullptr},
        Case{"window_null", with_settings(R"({"window":null})"),
             [](const AppData& d) { EXPECT_FALSE(d.settings.window); }},
        // Window geometry
        Case{"window_negative_position",
             with_settings(R"({"window":{"x":-5,"y":-2147483648,"width":900,"height":600}})"),
             [](const AppData& d) {
                 // Positions are signed and 32 bits wide: -2147483648 is the lowest, and the case
                 // with x at 2147483648 is refused. Width refuses -1 and 4294967296.
                 EXPECT_EQ(d.settings.window, (WindowGeometry{-5, -2147483648, 900, 600}));
             }},
        Case{"window_without_height", with_settings(R"({"window":{"x":0,"y":0,"width":900}})"),
             nullptr},
        Case{"window_negative_width",
             with_settings(R"({"window":{"x":0,"y":0,"width":-1,"height":600}})"), nullptr},
        Case{"window_width_too_big",
             with_settings(R"({"window":{"x":0,"y":0,"width":4294967296,"height":600}})"), nullptr},
        Case{"window_x_too_big",
             with_settings(R"({"window":{"x":2147483648,"y":0,"width":1,"height":1}})"), nullptr},
        Case{"window_as_array", with_settings(R"({"window":[1,2,3,4]})"),
             [](const AppData& d) {
                 // In array form the elements fill x, y, width and height in that order. All four
                 // are required, so [1,2,3] is refused.
                 EXPECT_EQ(d.settings.window, (WindowGeometry{1, 2, 3, 4}));
             }},
        Case{"window_array_too_short", with_settings(R"({"window":[1,2,3]})"), nullptr},
        // Integer kinds and ranges
        Case{"version_fraction", R"({"version":1.0})", nullptr},
        Case{"version_exponent", R"({"version":1e3})", nullptr},
        Case{"version_negative", R"({"version":-1})", nullptr},
        Case{"version_too_big", R"({"version":4294967296})", nullptr},
        Case{"version_max", R"({"version":4294967295})",
             [](const AppData& d) { EXPECT_EQ(d.version, 4294967295u); }},
        Case{"version_string", R"({"version":"1"})", nullptr},
        Case{"duplicate_created_at", with_conversation(conversation(R"(,"created_at":7)")),
             nullptr},
        Case{
            "time_stamp_max",
            with_conversation(
                R"({"id":"c","project_id":"p","title":"t","created_at":18446744073709551615,"updated_at":0})"),
            [](const AppData& d) { EXPECT_EQ(only(d).created_at, 18446744073709551615u); }},
        Case{
            "time_stamp_overflow",
            with_conversation(
                R"({"id":"c","project_id":"p","title":"t","created_at":18446744073709551616,"updated_at":0})"),
            nullptr},
        Case{"time_stamp_negative",
             with_conversation(
                 R"({"id":"c","project_id":"p","title":"t","created_at":-1,"updated_at":0})"),
             nullptr},
        // Flags and texts are strict
        Case{"flag_as_number", with_settings(R"({"dark":1})"), nullptr},
        Case{"flag_as_string", with_settings(R"({"dark":"true"})"), nullptr},
        Case{"text_as_number", with_conversation(conversation(R"(,"description":3)")), nullptr},
        Case{"record_as_string", R"({"version":1,"projects":["p"]})", nullptr},
        Case{"list_as_object", R"({"version":1,"projects":{}})", nullptr},
        // Duplicate keys
        Case{"duplicate_dark_same_value", with_settings(R"({"dark":true,"dark":true})"), nullptr},
        Case{"duplicate_version", R"({"version":1,"version":1})", nullptr},
        Case{"duplicate_unknown_member", R"({"version":1,"x":1,"x":2})", nullptr},
        Case{"duplicate_in_conversation", with_conversation(conversation(R"(,"title":"again")")),
             nullptr},
        // Unknown members are skipped, whatever their value
        Case{
            "unknown_members",
            R"({"version":1,"theme":{"a":[1,{"b":null}],"a":2},"projects":[{"id":"p","name":"P","created_at":1,"icon":[[[]]]}],"settings":{"theme":"dark"}})",
            [](const AppData& d) {
                // The skipped theme holds the name "a" twice and the read still succeeds: names
                // inside an unknown value are not compared. A repeated name directly in a known
                // object is refused even when the member itself is unknown, as the case with two
                // "x" members shows.
                ASSERT_EQ(d.projects.size(), 1u);
                EXPECT_EQ(d.projects[0].name, "P");
            }},
        Case{"keys_are_exact", R"({"Version":1})", nullptr},
        Case{"escaped_key", R"({"vers\u0069on":3})",
             [](const AppData& d) { EXPECT_EQ(d.version, 3u); }},
        // Enumerations
        Case{"view_kanban", with_settings(R"({"view":"kanban"})"),
             [](const AppData& d) { EXPECT_EQ(d.settings.view, View::Kanban); }},
        Case{"view_wrong_case", with_settings(R"({"view":"Kanban"})"), nullptr},
        Case{"column_hyphen", with_conversation(conversation(R"(,"column":"in-progress")")),
             nullptr},
        Case{"column_in_review", with_conversation(conversation(R"(,"column":"in_review")")),
             [](const AppData& d) { EXPECT_EQ(only(d).column, Column::InReview); }},
        Case{"mode_empty", with_conversation(conversation(R"(,"mode":"")")), nullptr},
        Case{"mode_number", with_conversation(conversation(R"(,"mode":1)")), nullptr},
        Case{"view_object_form", with_settings(R"({"view":{"kanban":null}})"),
             [](const AppData& d) { EXPECT_EQ(d.settings.view, View::Kanban); }},
        Case{"view_object_empty_value", with_settings(R"({"view":{"kanban":{}}})"), nullptr},
        Case{"view_object_two_members", with_settings(R"({"view":{"kanban":null,"classic":null}})"),
             nullptr},
        Case{"view_object_empty", with_settings(R"({"view":{}})"), nullptr},
        Case{"view_object_unknown", with_settings(R"({"view":{"board":null}})"), nullptr},
        // Array forms
        Case{"project_as_array", R"({"version":1,"projects":[["p","P",3]]})",
             [](const AppData& d) {
                 ASSERT_EQ(d.projects.size(), 1u);
                 // The elements are id, name, created_at and expanded. Only the last may be left
                 // out, and it then takes its default of true; a null in its place, a fifth
                 // element or a missing created_at is refused.
                 EXPECT_EQ(d.projects[0], (Project{"p", "P", 3, true}));
             }},
        Case{"project_array_missing_required", R"({"version":1,"projects":[["p","P"]]})", nullptr},
        Case{"project_array_surplus", R"({"version":1,"projects":[["p","P",3,false,1]]})", nullptr},
        Case{"project_array_null_flag", R"({"version":1,"projects":[["p","P",3,null]]})", nullptr},
        Case{"app_data_as_array", R"([2,[],[],{"dark":true}])",
             [](const AppData& d) {
                 // The order is version, projects, conversations, settings. Without elements the
                 // required version is missing, so [] is refused.
                 EXPECT_EQ(d.version, 2u);
                 EXPECT_TRUE(d.settings.dark);
             }},
        Case{"settings_as_array", with_settings(R"([true,false,"kanban",null,"c"])"),
             [](const AppData& d) {
                 // The elements follow the order in which the writer lists the settings: dark,
                 // reduced_motion, view, kanban_project, selected_conversation. The null leaves
                 // kanban_project unset, and members past the end keep their defaults. Reordering
                 // the members would change the meaning of such arrays.
                 EXPECT_TRUE(d.settings.dark);
                 EXPECT_EQ(d.settings.view, View::Kanban);
                 EXPECT_EQ(d.settings.selected_conversation, "c");
                 EXPECT_TRUE(d.settings.keep_terminal_orilo);
             }},
        Case{"empty_array_lacks_version", "[]", nullptr},
        // One bad element fails the whole file
        Case{"one_bad_conversation",
             R"({"version":1,"conversations":[)" + conversation() + "," +
                 conversation(R"(,"archived":"no")") + "]}",
             nullptr},
        // The file as a whole
        Case{"byte_order_mark", "\xEF\xBB\xBF{\"version\":1}", nullptr},
        Case{"trailing_white_space", "{\"version\":1}\n \t\r\n",
             [](const AppData& d) { EXPECT_EQ(d.version, 1u); }},
        Case{"trailing_garbage", R"({"version":1}x)", nullptr},
        Case{"two_values", R"({"version":1}{"version":1})", nullptr},
        Case{"nul_then_not_utf8", std::string("{\"version\":1}\0\xFF\xFE", 16), nullptr},
        Case{"nul_after_white_space", std::string("{\"version\":1}\n\0", 15), nullptr},
        Case{"not_an_object", "1", nullptr}, Case{"empty_file", "", nullptr},
        Case{"invalid_utf8", "{\"version\":1,\"x\":\"\xFF\"}", nullptr},
        Case{"lone_surrogate", R"({"version":1,"x":"\ud800"})", nullptr},
        Case{"comment", "{\"version\":1 /* c */}", nullptr},
        Case{"deep_unknown_value",
             R"({"version":1,"x":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
             [](const AppData& d) { EXPECT_EQ(d.version, 1u); }}),
    [](const testing::TestParamInfo<Case>& param_info) {
        // Replaces GoogleTest's numbered suffixes, so a failure names the rule that broke.
        return std::string(param_info.param.name);
    });

AppData sample_state() {
    AppData d;
    // Not the default of 1, so a writer that put a constant here would be caught.
    d.version = 3;
    // The quotes and the line feed must be escaped in JSON, and the letters outside ASCII must
    // come back unchanged.
    d.projects = {{"general", "General", 10, true}, {"p1", "Ünïcode \"quoted\"\n", 20, false}};
    Conversation c;
    c.id = "c1";
    c.project_id = "p1";
    c.title = "Title";
    // U+0001 has no short escape in JSON, unlike the tab, so it exercises the numeric form.
    c.description = "line\tone\u0001";
    c.title_set = true;
    c.workdir = "/home/ana/src";
    c.column = Column::InProgress;
    c.acp_session_id = "sess";
    c.created_at = 1;
    // The largest 64-bit value. A detour through a double, which is exact only up to 2^53, would
    // change it.
    c.updated_at = 18446744073709551615u;
    c.archived = true;
    c.mode = Mode::Auto;
    d.conversations = {c};
    d.settings.dark = true;
    d.settings.window = WindowGeometry{-10, 20, 1200, 800};
    d.settings.language = "es";
    return d;
}

TEST(StateWriter, WritesEveryMemberInOrderWithNulls) {
    // Two blanks per level, "[]" for an empty list, null for an unset optional and no line feed at
    // the end. The settings come last, and peek_settings_in depends on that: its tests expect
    // nullopt when another member follows them.
    const std::string expected = R"({
  "version": 1,
  "projects": [],
  "conversations": [
    {
      "id": "c",
      "project_id": "general",
      "title": "New conversation",
      "description": "",
      "title_set": false,
      "workdir": null,
      "column": "in_review",
      "acp_session_id": null,
      "created_at": 1,
      "updated_at": 2,
      "archived": false,
      "mode": "edits"
    }
  ],
  "settings": {
    "dark": false,
    "reduced_motion": false,
    "view": "classic",
    "kanban_project": null,
    "selected_conversation": null,
    "window": null,
    "orilo_binary": null,
    "archived_expanded": false,
    "keep_terminal_orilo": true,
    "path_hint_dismissed": false,
    "language": null
  }
})";
    AppData d;
    Conversation c;
    c.id = "c";
    c.project_id = "general";
    c.title = "New conversation";
    // Column and mode are set away from their defaults to fix the written names: InReview becomes
    // "in_review", the same spelling the reader accepts.
    c.column = Column::InReview;
    c.created_at = 1;
    c.updated_at = 2;
    c.mode = Mode::Edits;
    d.conversations.push_back(c);
    EXPECT_EQ(encode_state(d), expected);
}

TEST(StateWriter, RoundTripGivesTheSameBytes) {
    const AppData d = sample_state();
    const std::string first = encode_state(d);
    auto back = decode_state(first);
    ASSERT_TRUE(back.ok()) << back.error().message;
    // Equal data shows that nothing was lost in reading. The equal bytes below show in addition
    // that saving an unchanged state leaves the file's text as it was.
    EXPECT_EQ(back.value(), d);
    EXPECT_EQ(encode_state(back.value()), first);
}

TEST(StateWriter, UnknownMembersAreGoneAfterTheNextSave) {
    auto read = decode_state(
        R"({"version":1,"projects":[{"id":"p","name":"P","created_at":1,"icon":"x"}],"settings":{"theme":1}})");
    // Unknown members do not fail the read, but AppData has no place for them, so the writer has
    // nothing to write back.
    ASSERT_TRUE(read.ok());
    const std::string written = encode_state(read.value());
    EXPECT_EQ(written.find("icon"), std::string::npos);
    EXPECT_EQ(written.find("theme"), std::string::npos);
}

TEST(StateWriter, InvalidUtf8IsReplacedNotFatal) {
    AppData d;
    d.projects.push_back({"p", "bad \xFF byte", 1, true});
    // The reader refuses text that is not UTF-8, so writing the 0xFF as it stands would make a
    // state that can no longer be read. The writer puts U+FFFD in its place, the bytes EF BF BD,
    // and the rest of the name survives.
    auto back = decode_state(encode_state(d));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value().projects[0].name, "bad \xEF\xBF\xBD byte");
}

}  // namespace
}  // namespace orilo
