/*
 * Checks how notifications from the runtime become typed updates, and which ones are dropped. Each
 * table row gives a method name and its parameters as JSON text; parse_notification yields an
 * optional ParsedNotification, and show flattens that into one string to compare. The last test
 * calls content_text directly, the joining of text blocks that also shows in the output of
 * finished tool calls. Together the rows fix how much malformed input is tolerated: some wrong
 * fields turn into empty values, others make the whole notification vanish.
 */
#include "acp/session_update.h"

#include <gtest/gtest.h>

namespace orilo::acp {
namespace {

using U = SessionUpdate;

// A readable form of a parse result, so one table can hold every case.
std::string show(const std::optional<ParsedNotification>& parsed) {
    // A dropped notification has its own word, so it cannot be confused with an update whose
    // fields are all empty, such as "[s] MessageChunk ".
    if (!parsed)
        return "nothing";
    // The session id is in brackets so that an empty one stays visible, as "[]".
    std::string out = "[" + parsed->session_id + "] ";
    // The update is a variant, and the generic lambda is compiled once for each alternative. That
    // is why the branches use if constexpr: a branch may name fields that the other alternatives
    // lack.
    std::visit(
        [&](const auto& u) {
            using T = std::decay_t<decltype(u)>;
            // T has to be the bare type, since u is a const reference and would match none of
            // these comparisons. The final else takes whatever alternative is left, so a newly
            // added one needs a branch of its own above it; otherwise it either fails to compile
            // for lack of call_id, job_id or label, or is shown as JobStarted.
            if constexpr (std::is_same_v<T, U::AssistantDelta>)
                out += "AssistantDelta " + u.text + (u.reasoning ? " reasoning" : "");
            else if constexpr (std::is_same_v<T, U::MessageChunk>)
                out += "MessageChunk " + u.text;
            else if constexpr (std::is_same_v<T, U::ToolCall>)
                out += "ToolCall " + u.tool_call_id + "|" + u.title + "|" + u.raw_input.dump();
            else if constexpr (std::is_same_v<T, U::ToolCallRunning>)
                out += "ToolCallRunning " + u.tool_call_id;
            else if constexpr (std::is_same_v<T, U::ToolCallFinished>)
                out += "ToolCallFinished " + u.tool_call_id + (u.failed ? " failed|" : " ok|") +
                       u.output;
            else if constexpr (std::is_same_v<T, U::Retrying>)
                out += "Retrying";
            else if constexpr (std::is_same_v<T, U::ToolOutput>)
                out += "ToolOutput " + u.call_id + "|" + u.text;
            else if constexpr (std::is_same_v<T, U::JobEnded>)
                out += "JobEnded " + u.call_id + "|" + u.job_id + "|" + u.status + "|" + u.detail;
            else
                out += "JobStarted " + u.call_id + "|" + u.job_id + "|" + u.label;
        },
        parsed->update.value);
    return out;
}

// Method names are matched exactly: "session/updates" and "Orilo/retrying" give nothing. A session
// id that is missing, empty or not a string becomes empty and the update is still delivered.
TEST(ParseNotification, Table) {
    struct Case {
        const char* method;
        const char* params;
        // What show returns for the row. A missing rawInput and an explicit null both print as
        // "null", so these rows do not tell them apart.
        const char* expected;
    };
    // Empty text is treated differently by kind. A message chunk without usable text is kept as an
    // empty chunk, and tool output may be empty, but an assistant delta with empty text is
    // dropped. Tool output without a text string is dropped too. The job rows show that a start
    // needs a non-empty job id and that an end needs its call id, while label, status and detail
    // may be absent. For tool_call_update the status decides: in_progress means running, completed
    // and failed mean finished, and a missing or other status gives nothing.
    const Case cases[] = {
        // session/update
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"agent_message_chunk","content":{"type":"text","text":"Hi"}}})",
         "[s] MessageChunk Hi"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"agent_message_chunk","content":{"type":"image"}}})",
         "[s] MessageChunk "},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"agent_message_chunk","content":{"text":5}}})",
         "[s] MessageChunk "},
        {"session/update", R"({"sessionId":"s","update":{}})", "nothing"},
        {"session/update", R"({"sessionId":"s","update":[1]})", "nothing"},
        {"session/update", R"({"sessionId":"s"})", "nothing"},
        {"session/update", R"([1])", "nothing"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"agent_thought_chunk","content":{"text":"x"}}})",
         "nothing"},
        {"session/update", R"({"sessionId":"s","update":{"sessionUpdate":"plan"}})", "nothing"},
        {"session/update", R"({"sessionId":"s","update":{"sessionUpdate":5}})", "nothing"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"tool_call","toolCallId":"t1","title":"Read","rawInput":{"path":"a"}}})",
         R"([s] ToolCall t1|Read|{"path":"a"})"},
        {"session/update", R"({"sessionId":"s","update":{"sessionUpdate":"tool_call"}})",
         "[s] ToolCall ||null"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"tool_call","toolCallId":7,"rawInput":5}})",
         "[s] ToolCall ||5"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"tool_call","rawInput":null}})",
         "[s] ToolCall ||null"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"tool_call_update","toolCallId":"t1","status":"in_progress"}})",
         "[s] ToolCallRunning t1"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"tool_call_update","toolCallId":"t1","status":"completed","content":[{"type":"content","content":{"type":"text","text":"done"}}]}})",
         "[s] ToolCallFinished t1 ok|done"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"tool_call_update","toolCallId":"t1","status":"failed","content":[{"content":{"text":"one"}},{"content":{"text":""}},{"content":{"text":"two"}}]}})",
         "[s] ToolCallFinished t1 failed|one\ntwo"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"tool_call_update","toolCallId":"t1","content":[]}})",
         "nothing"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"tool_call_update","toolCallId":"t1","status":"pending"}})",
         "nothing"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"tool_call_update","toolCallId":"t1","status":"weird"}})",
         "nothing"},
        {"session/update",
         R"({"sessionId":"s","update":{"sessionUpdate":"tool_call_update","status":"completed","content":{"content":{"text":"x"}}}})",
         "[s] ToolCallFinished  ok|"},
        {"session/update",
         R"({"update":{"sessionUpdate":"agent_message_chunk","content":{"text":"x"}}})",
         "[] MessageChunk x"},
        {"session/update",
         R"({"sessionId":"","update":{"sessionUpdate":"agent_message_chunk","content":{"text":"x"}}})",
         "[] MessageChunk x"},
        {"session/update",
         R"({"sessionId":42,"update":{"sessionUpdate":"agent_message_chunk","content":{"text":"x"}}})",
         "[] MessageChunk x"},
        // orilo/assistant-delta
        {"orilo/assistant-delta", R"({"sessionId":"s","text":"Hel"})", "[s] AssistantDelta Hel"},
        {"orilo/assistant-delta", R"({"sessionId":"s","text":"hm","kind":"reasoning"})",
         "[s] AssistantDelta hm reasoning"},
        {"orilo/assistant-delta", R"({"sessionId":"s","text":"hm","kind":"Reasoning"})",
         "[s] AssistantDelta hm"},
        {"orilo/assistant-delta", R"({"sessionId":"s","text":""})", "nothing"},
        {"orilo/assistant-delta", R"({"sessionId":"s","text":12})", "nothing"},
        {"orilo/assistant-delta", R"("text")", "nothing"},
        // orilo/retrying
        {"orilo/retrying", R"({"sessionId":"s"})", "[s] Retrying"},
        {"orilo/retrying", R"(null)", "[] Retrying"},
        {"orilo/retrying", R"([1,2])", "[] Retrying"},
        // orilo/tool-output
        {"orilo/tool-output", R"({"sessionId":"s","callId":"c","text":"line"})",
         "[s] ToolOutput c|line"},
        {"orilo/tool-output", R"({"sessionId":"s","callId":"c","text":""})", "[s] ToolOutput c|"},
        {"orilo/tool-output", R"({"sessionId":"s","callId":"","text":"x"})", "nothing"},
        {"orilo/tool-output", R"({"sessionId":"s","callId":"c"})", "nothing"},
        {"orilo/tool-output", R"({"sessionId":"s","callId":"c","text":1})", "nothing"},
        // orilo/tool-job-start and -end
        {"orilo/tool-job-start", R"({"sessionId":"s","callId":"c","jobId":"j","label":"npm test"})",
         "[s] JobStarted c|j|npm test"},
        {"orilo/tool-job-start", R"({"sessionId":"s","callId":"c","jobId":"j"})",
         "[s] JobStarted c|j|"},
        {"orilo/tool-job-start", R"({"sessionId":"s","callId":"c"})", "nothing"},
        {"orilo/tool-job-start", R"({"sessionId":"s","callId":"c","jobId":""})", "nothing"},
        {"orilo/tool-job-end",
         R"({"sessionId":"s","callId":"c","jobId":"j","status":"exited","detail":"0"})",
         "[s] JobEnded c|j|exited|0"},
        {"orilo/tool-job-end", R"({"sessionId":"s","callId":"c","jobId":"j"})",
         "[s] JobEnded c|j||"},
        {"orilo/tool-job-end", R"({"sessionId":"s","jobId":"j"})", "nothing"},
        // other methods
        {"session/updates",
         R"({"sessionId":"s","update":{"sessionUpdate":"agent_message_chunk","content":{"text":"x"}}})",
         "nothing"},
        {"orilo/other", R"({"sessionId":"s"})", "nothing"},
        {"Orilo/retrying", R"({})", "nothing"},
    };
    for (const auto& c : cases) {
        // The params must be valid JSON, because json::parse throws on a syntax error before
        // parse_notification is reached. Wrong shapes such as [1], null or a bare string are valid
        // and do reach it. Method and params are printed on failure because the rows have no
        // names.
        EXPECT_EQ(show(parse_notification(c.method, json::parse(c.params))), c.expected)
            << c.method << " " << c.params;
    }
}

// Blocks are skipped silently, never reported, so one odd block does not lose the text around it.
TEST(ContentText, JoinsNonEmptyInnerTexts) {
    // The argument is a pointer so that a caller can pass null for a member that is absent.
    EXPECT_EQ(content_text(nullptr), "");
    // A single block that is not wrapped in an array is not read, although its own shape is right.
    const json not_array = json::parse(R"({"content":{"text":"x"}})");
    EXPECT_EQ(content_text(&not_array), "");
    // Just the first and last entries have a string at content.text. Between them are a bare
    // string, a content that is a string, a text that is a number, and a text placed one level too
    // high. The newline goes between texts that were kept, so four skipped entries leave no blank
    // lines and the result is "a\nd".
    const json mixed = json::parse(
        R"([{"content":{"text":"a"}}, "x", {"content":"b"}, {"content":{"text":7}}, {"text":"c"}, {"content":{"text":"d"}}])");
    EXPECT_EQ(content_text(&mixed), "a\nd");
}

}  // namespace
}  // namespace orilo::acp
