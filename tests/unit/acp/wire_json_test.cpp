/*
 * Covers the line format spoken with the runtime, in both directions. Outgoing values go through
 * to_wire and the four line builders, whose exact bytes are compared. Incoming lines go through
 * parse_wire, which yields a value or nothing, and classify_answer then decides whether a parsed
 * value answers a request and with what result or error. UTF-8 validation is tested separately.
 */
#include "acp/wire_json.h"

#include <gtest/gtest.h>

#include "acp/rpc_peer.h"

namespace orilo::acp {
namespace {

TEST(WireJson, WritesCompactWithMembersInByteOrderAtEveryLevel) {
    json params = json::object();
    // The members are added out of order on purpose. The output is sorted by byte: Z (5A), _ (5F),
    // p (70), s (73).
    params["sessionId"] = "s";
    // Quotes, newline and the control byte are escaped, while the slash and the ñ are written as
    // they are.
    params["prompt"] = json::array({json{{"type", "text"}, {"text", "hi / ñ \"q\"\n\x01"}}});
    params["Zeta"] = -5;
    params["_x"] = json::object({{"b", 1}, {"a", nullptr}});
    EXPECT_EQ(to_wire(params),
              "{\"Zeta\":-5,\"_x\":{\"a\":null,\"b\":1},"
              "\"prompt\":[{\"text\":\"hi / ñ \\\"q\\\"\\n\\u0001\",\"type\":\"text\"}],"
              "\"sessionId\":\"s\"}");
    // Bytes that are not UTF-8 do not stop the line from being written.
    EXPECT_EQ(to_wire(json("a\xff")), "\"a\xEF\xBF\xBD\"");
    // Non-ASCII names sort after ASCII ones, by bytes.
    EXPECT_EQ(to_wire(json{{"\xC3\xA9", 1}, {"z", 2}}), "{\"z\":2,\"\xC3\xA9\":1}");
}

// Only the notification has no id, as JSON-RPC 2.0 requires, since nobody answers it. The id of a
// result or error is taken as JSON because it repeats what the other side sent, which may be a
// string or a number.
TEST(WireJson, TheFourShapes) {
    EXPECT_EQ(request_line(1, "initialize",
                           json{{"protocolVersion", 1}, {"clientCapabilities", json::object()}}),
              "{\"id\":1,\"jsonrpc\":\"2.0\",\"method\":\"initialize\",\"params\":"
              "{\"clientCapabilities\":{},\"protocolVersion\":1}}");
    EXPECT_EQ(
        notification_line("session/cancel", json{{"sessionId", "s"}}),
        "{\"jsonrpc\":\"2.0\",\"method\":\"session/cancel\",\"params\":{\"sessionId\":\"s\"}}");
    EXPECT_EQ(result_line(json("abc"), json{{"outcome", {{"outcome", "cancelled"}}}}),
              "{\"id\":\"abc\",\"jsonrpc\":\"2.0\",\"result\":{\"outcome\":{\"outcome\":"
              "\"cancelled\"}}}");
    EXPECT_EQ(error_line(json(7), -32601, "method not found: x"),
              "{\"error\":{\"code\":-32601,\"message\":\"method not found: x\"},\"id\":7,"
              "\"jsonrpc\":\"2.0\"}");
}

// Gives for example "[[[]]]" for depth 3: valid JSON with nothing inside the innermost pair.
std::string nested(int depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(WireJson, ParsesOneValueAndRefusesNestingPast128Levels) {
    struct Case {
        std::string line;
        bool parses;
    };
    const Case cases[] = {
        {"{\"a\":1}", true},
        {"  {\"a\":1} \t\r\n", true},
        {"[1,2]", true},
        {"5", true},
        {"", false},
        {"{\"a\":1}{\"b\":2}", false},
        {"{\"a\":", false},
        {nested(128, '[', ']'), true},
        {nested(129, '[', ']'), false},
        {"{\"a\":" + nested(127, '[', ']') + "}", true},
        {"{\"a\":" + nested(128, '[', ']') + "}", false},
        {std::string(100000, '['), false},
        {std::string("{\"a\":1}\0", 8), false},
        {std::string("{\"a\":1} \0\xFF\xFE", 11), false},
        {std::string("{\"a\":\"\0\"}", 9), false},
        {"{\"a\":\"\\u0000\"}", true},
    };
    for (const auto& c : cases) {
        // Shows at most 40 bytes, because one row is 100000 brackets long.
        EXPECT_EQ(parse_wire(c.line).has_value(), c.parses) << c.line.substr(0, 40);
    }
    EXPECT_EQ(*parse_wire("{\"b\":[true,null,-1,2.5,\"x\"]}"),
              json::parse("{\"b\":[true,null,-1,2.5,\"x\"]}"));
}

TEST(WireJson, Utf8Validation) {
    EXPECT_TRUE(is_valid_utf8("plain ascii that is longer than eight bytes"));
    EXPECT_TRUE(is_valid_utf8("ñ € 𝄞"));
    EXPECT_FALSE(is_valid_utf8("\xff"));
    EXPECT_FALSE(is_valid_utf8("abcdefgh\xC3"));      // cut short
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // past U+10FFFF
}

// An id is usable only as a non-negative integer that fits 64 bits: 1.0 and 1e0 are refused
// although equal to 1, and so is 18446744073709551616, one past the largest. A missing result
// reads as null. The mere presence of "error", even null, makes the answer a failure, ahead of any
// result.
TEST(ClassifyAnswer, Table) {
    struct Case {
        const char* line;
        bool usable;
        std::uint64_t id;
        // The expected code falls back to -32603 when the code sent is absent or not a signed
        // 64-bit integer: 9223372036854775807 is kept, one more is not. A message that is not a
        // string becomes empty.
        std::optional<RpcError> error;  // else the result below
        json result;
    };
    const Case cases[] = {
        {R"({"id":1,"result":{"a":1}})", true, 1, std::nullopt, json{{"a", 1}}},
        {R"({"id":2})", true, 2, std::nullopt, nullptr},
        {R"({"id":18446744073709551615,"result":0})", true, 18446744073709551615ull, std::nullopt,
         0},
        {R"({"id":"1","result":1})", false, 0, std::nullopt, nullptr},
        {R"({"id":-1,"result":1})", false, 0, std::nullopt, nullptr},
        {R"({"id":1.0,"result":1})", false, 0, std::nullopt, nullptr},
        {R"({"id":1e0,"result":1})", false, 0, std::nullopt, nullptr},
        {R"({"id":18446744073709551616,"result":1})", false, 0, std::nullopt, nullptr},
        {R"({"result":1})", false, 0, std::nullopt, nullptr},
        {R"({"id":3,"result":1,"error":null})", true, 3, RpcError::remote(-32603, ""), nullptr},
        {R"({"id":3,"error":{"code":-32000,"message":"timeout"}})", true, 3,
         RpcError::remote(-32000, "timeout"), nullptr},
        {R"({"id":3,"error":{"code":5.5,"message":"m"}})", true, 3, RpcError::remote(-32603, "m"),
         nullptr},
        {R"({"id":3,"error":{"code":"5","message":"m"}})", true, 3, RpcError::remote(-32603, "m"),
         nullptr},
        {R"({"id":3,"error":{"code":9223372036854775808}})", true, 3, RpcError::remote(-32603, ""),
         nullptr},
        {R"({"id":3,"error":{"code":9223372036854775807}})", true, 3,
         RpcError::remote(9223372036854775807, ""), nullptr},
        {R"({"id":3,"error":{"code":7,"message":5}})", true, 3, RpcError::remote(7, ""), nullptr},
        {R"({"id":3,"error":"bad"})", true, 3, RpcError::remote(-32603, ""), nullptr},
    };
    for (const auto& c : cases) {
        auto answer = classify_answer(json::parse(c.line));
        ASSERT_EQ(answer.has_value(), c.usable) << c.line;
        if (!answer)
            continue;
        EXPECT_EQ(answer->id, c.id) << c.line;
        // The result column is ignored for error rows, so its null there means nothing.
        if (c.error) {
            ASSERT_FALSE(answer->result.ok()) << c.line;
            EXPECT_EQ(answer->result.error(), *c.error) << c.line;
        } else {
            ASSERT_TRUE(answer->result.ok()) << c.line;
            EXPECT_EQ(answer->result.value(), c.result) << c.line;
        }
    }
}

}  // namespace
}  // namespace orilo::acp
