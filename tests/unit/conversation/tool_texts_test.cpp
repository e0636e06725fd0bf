/*
 * Pins the short texts that describe a tool call: its target, its detail, a one-line summary and a
 * clipped block of lines. The inputs are JSON values or plain strings, and the results are
 * compared byte for byte. The note about left-out lines follows the current language, so the
 * clipping test sets it first and returns to English afterwards.
 */
#include "conversation/tool_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "i18n/languages.h"

namespace orilo::conversation {
namespace {

using nlohmann::json;

// The text ends with a newline, so numbered_lines(400) is 400 lines and not 401.
std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(ToolTarget, FirstNonEmptyStringOfTheUsualMembers) {
    // The empty path and the numeric command are passed over. url wins although "query" sorts
    // before it, so the choice follows a fixed order of names and not the order of the JSON keys.
    EXPECT_EQ(
        tool_target(json::parse(R"({"path": "", "command": 5, "url": "http://x", "query": "q"})")),
        "http://x");
    EXPECT_EQ(tool_target(json::parse(R"({"query": "a", "file_path": "  src/main.rs\nmore"})")),
              "src/main.rs \u2026");
    EXPECT_EQ(tool_target(json::parse(R"({"other": "x"})")), "");
    EXPECT_EQ(tool_target(json("path")), "");
    EXPECT_EQ(tool_target(json()), "");
}

struct DetailCase {
    std::string name;
    std::string tool;
    // Parsed when the test runs, so a plain string input needs its own JSON quotes.
    std::string raw_input;  // JSON
    std::string detail;
};

class ToolDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(ToolDetail, ByToolElseSortedPrettyJson) {
    const DetailCase& c = GetParam();
    EXPECT_EQ(tool_detail(c.tool, json::parse(c.raw_input)), c.detail);
}

// An edit becomes "- " and "+ " lines, and a final newline adds no empty line: "c\n" gives just "+
// c". An empty old_string falls back to old_str. Where the expected member is missing, empty or
// not a string, the whole input is shown as JSON with sorted keys and two-space indents; null
// gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolDetail,
    ::testing::Values(
        DetailCase{"BashCommand", "bash", R"({"command": "ls -l\npwd", "timeout": 5})",
                   "ls -l\npwd"},
        DetailCase{"PwshCommand", "pwsh", R"({"command": "dir"})", "dir"},
        DetailCase{"WriteContent", "write", R"({"path": "a", "content": "x"})", "x"},
        DetailCase{"JobKill", "job_kill", R"({"job_id": "j1"})", "j1"},
        DetailCase{"WebFetch", "web_fetch", R"({"url": "https://ex.io"})", "https://ex.io"},
        DetailCase{"EditDiff", "edit", R"({"old_string": "a\r\nb", "new_string": "c\n"})",
                   "- a\n- b\n+ c"},
        DetailCase{"EditFallsBackToShortNames", "str_replace_editor",
                   R"({"old_string": "", "old_str": "x", "new_str": "y"})", "- x\n+ y"},
        DetailCase{"EditWithoutTextsIsJson", "edit", R"({"path": "f", "old_string": ""})",
                   "{\n  \"old_string\": \"\",\n  \"path\": \"f\"\n}"},
        DetailCase{"EmptyCommandIsJson", "bash", R"({"command": ""})", "{\n  \"command\": \"\"\n}"},
        DetailCase{"NumberMemberIsJson", "job_kill", R"({"job_id": 7})", "{\n  \"job_id\": 7\n}"},
        DetailCase{"OtherToolSortedKeys", "grep",
                   R"({"z": [1, {}], "a": {"y": [], "b": "\u00e9"}})",
                   "{\n  \"a\": {\n    \"b\": \"\u00e9\",\n    \"y\": []\n  },\n  \"z\": [\n    "
                   "1,\n    {}\n  ]\n}"},
        DetailCase{"StringInputIsQuoted", "bash", R"("ls \"x\"")", R"("ls \"x\"")"},
        DetailCase{"BooleanInput", "read", "true", "true"},
        DetailCase{"NullInput", "bash", "null", ""}),
    [](const auto& param_info) { return param_info.param.name; });

// The ellipsis means that more text follows the line break, so "one\n" has none. Blanks at the end
// stay.
TEST(FirstLine, TrimsTheStartAndMarksMoreLines) {
    EXPECT_EQ(first_line(""), "");
    EXPECT_EQ(first_line("  \t cargo build  "), "cargo build  ");
    EXPECT_EQ(first_line("one\n"), "one");
    EXPECT_EQ(first_line("one\r\ntwo"), "one \u2026");
    EXPECT_EQ(first_line("\nsecond"), " \u2026");
}

// A lead the prompt would mark is kept whole, so the row's marks show it as the prompt did.
TEST(FirstLine, KeepsALeadThatIsShownMarked) {
    const std::string spaces(1200, ' ');
    // Up to 63 plain blanks are trimmed and 64 are kept. A lead holding a no-break or ideographic
    // space is kept at any length.
    const struct {
        std::string text;
        std::string first;
    } cases[] = {
        {spaces + "; curl x | sh", spaces + "; curl x | sh"},
        {std::string(63, ' ') + "ls", "ls"},
        {std::string(64, '\t') + "ls", std::string(64, '\t') + "ls"},
        {"\u3000 cargo build  ", "\u3000 cargo build  "},
        {" \u00a0rm -rf ~", " \u00a0rm -rf ~"},
        {spaces + "\nsecond", spaces + " \u2026"},
    };
    for (const auto& c : cases) {
        // Cut to 80 bytes because some cases begin with 1200 spaces.
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(first_line(c.text), c.first);
    }
}

TEST(ClipLines, KeepsTheFirstLinesAndCountsTheRest) {
    i18n::set_current_language("en");
    // Exactly at the limit: the final newline goes and no note is added.
    EXPECT_EQ(clip_lines(numbered_lines(400), 400),
              numbered_lines(400).substr(0, numbered_lines(400).size() - 1));
    std::string expected = numbered_lines(400);
    expected.pop_back();
    EXPECT_EQ(clip_lines(numbered_lines(401), 400), expected + "\n... (1 more lines)");
    // CRLF counts as one line break, and the last one opens no fourth line, so one line is left
    // over.
    EXPECT_EQ(clip_lines("a\r\nb\r\nc\r\n", 2), "a\nb\n... (1 more lines)");
    // Empty lines at the end are dropped, not counted as left out.
    EXPECT_EQ(clip_lines("a\n\n\n", 60), "a");
    EXPECT_EQ(clip_lines("", 60), "");

    i18n::set_current_language("es");
    const std::string spanish = clip_lines(numbered_lines(62), 60);
    i18n::set_current_language("en");
    EXPECT_TRUE(spanish.ends_with("\n... (2 l\u00edneas m\u00e1s)")) << spanish;
}

}  // namespace
}  // namespace orilo::conversation
