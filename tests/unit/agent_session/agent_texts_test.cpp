/*
 * Checks the sentences a user reads when the agent fails, and the outcome recorded for a turn. An
 * RpcError is turned into text by its message, and turn_outcome uses those same texts for a failed
 * reply. Failures before a session exists go elsewhere: setup_failure reads the last lines the
 * process printed, and spawn_failure_message covers a process that never started. The expected
 * texts are English, so the translation tests must put the language back.
 */
#include "acp/agent_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/languages.h"

namespace orilo::acp {
namespace {

const std::string kKeyRefused = "Orilo refused the key of this computer. Sign in again.";
const std::string kUnreachable = "Orilo cannot be reached. Check your connection and try again.";
const std::string kFailed = "The answer failed. Try again in a moment.";
const std::string kStopped =
    "orilo code stopped while answering. Send the message again to restart it.";

// The number 401 counts only when no digit touches it: "HTTP/1.1 401: key" matches, "4011" and
// "1401" do not. Network failures are found by known words, whatever their case, and anything else
// gets the general text.
TEST(DescribeRpcError, ChoosesTheTextFromTheMessage) {
    struct Case {
        std::string message;
        std::string expected;
    };
    // The row with U+0130 is the counterpart of the Kelvin sign: it lower-cases to i plus a
    // combining dot, so the word is not "connection" and does not match.
    const std::vector<Case> cases = {
        {"401 Unauthorized", kKeyRefused},
        {"status 401", kKeyRefused},
        {"HTTP/1.1 401: key", kKeyRefused},
        {"4011", kFailed},
        {"1401", kFailed},
        {"4010", kFailed},
        {"Connection error.", kUnreachable},
        {"request to https://x failed: ETIMEDOUT", kUnreachable},
        {"fetch failed", kUnreachable},
        {"getaddrinfo EAI_AGAIN orilo.example", kUnreachable},
        {"connect ECONNREFUSED 127.0.0.1:443", kUnreachable},
        {"ENOTFOUND", kUnreachable},
        {"Socket Hang Up", kUnreachable},
        // U+212A KELVIN SIGN lower-cases to k: only full Unicode lower-casing matches it.
        {"SOC\u212AET HANG UP", kUnreachable},
        {"connect\u0130on error", kFailed},
        {"", kFailed},
        {"internal error", kFailed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe_rpc_error(RpcError::remote(-32000, c.message)), c.expected) << c.message;
    }
    // The code plays no part.
    EXPECT_EQ(describe_rpc_error(RpcError::remote(401, "nope")), kFailed);
    EXPECT_EQ(describe_rpc_error(RpcError::closed()), kStopped);
}

TEST(DescribeRpcError, IsTranslated) {
    i18n::set_current_language("es");
    const std::string text = describe_rpc_error(RpcError::closed());
    // Restored before the check, so that later tests run in English whatever the result.
    i18n::set_current_language("en");
    EXPECT_EQ(text,
              "orilo code se ha detenido mientras respondía. Envía el mensaje otra vez para "
              "reiniciarlo.");
}

// Only a reply object whose stopReason is exactly "cancelled" counts as cancelled. Another
// spelling, a missing reason, a bare string or null all count as completed.
TEST(TurnOutcome, FollowsTheStopReason) {
    using nlohmann::json;
    EXPECT_EQ(turn_outcome(json{{"stopReason", "cancelled"}}),
              TurnOutcome{TurnOutcome::Cancelled{}});
    EXPECT_EQ(turn_outcome(json{{"stopReason", "end_turn"}}),
              TurnOutcome{TurnOutcome::Completed{}});
    EXPECT_EQ(turn_outcome(json{{"stopReason", "Cancelled"}}),
              TurnOutcome{TurnOutcome::Completed{}});
    EXPECT_EQ(turn_outcome(json::object()), TurnOutcome{TurnOutcome::Completed{}});
    EXPECT_EQ(turn_outcome(json("cancelled")), TurnOutcome{TurnOutcome::Completed{}});
    EXPECT_EQ(turn_outcome(json()), TurnOutcome{TurnOutcome::Completed{}});
    EXPECT_EQ(turn_outcome(ReplyResult(fail(RpcError::remote(-32000, "401")))),
              TurnOutcome{TurnOutcome::Failed{kKeyRefused}});
    EXPECT_EQ(turn_outcome(ReplyResult(fail(RpcError::closed()))),
              TurnOutcome{TurnOutcome::Failed{kStopped}});
}

// The phrase "orilo login" is looked for in the whole tail, with case respected, and wins over
// later lines such as "bye". Otherwise the last line with something visible is quoted, trimmed of
// Unicode spaces too.
TEST(SetupFailure, ReadsTheTail) {
    // Used only when the tail has nothing to quote. Its display form already ends in "(-1)", hence
    // the two closing brackets in the expected text.
    const RpcError timed_out = RpcError::remote(-1, "no answer to initialize");
    struct Case {
        std::vector<std::string> tail;
        std::string message;
        bool not_signed_in;
    };
    // Escapes are removed before a line is judged blank. "\x1B[0m\x1B[2K\r" leaves nothing, so the
    // line before it is used.
    const std::vector<Case> cases = {
        {{"Not signed in: run `orilo login`", "bye"}, "You are not signed in to Orilo.", true},
        {{"RUN ORILO LOGIN"}, "orilo code did not start: RUN ORILO LOGIN", false},
        {{"first", "  the reason \t", "", " "}, "orilo code did not start: the reason", false},
        {{"first", "\u3000last\u00a0"}, "orilo code did not start: last", false},
        // What a terminal would act on is not shown: colours, a title, a line of escapes only.
        {{"\x1B[31mfatal\x1B[0m: cannot open /etc/orilo.toml"},
         "orilo code did not start: fatal: cannot open /etc/orilo.toml",
         false},
        {{"the reason", "\x1B[0m\x1B[2K\r"}, "orilo code did not start: the reason", false},
        {{"bad\x07 \x1B]0;title\x07name\t"}, "orilo code did not start: bad name", false},
        {{"", "  "}, "orilo code did not start (no answer to initialize (-1)).", false},
        {{}, "orilo code did not start (no answer to initialize (-1)).", false},
    };
    for (const Case& c : cases) {
        const auto failure = setup_failure(c.tail, timed_out);
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.not_signed_in, c.not_signed_in) << c.message;
    }
    EXPECT_EQ(setup_failure({}, RpcError::closed()).message,
              "orilo code did not start (the runtime connection is closed).");
}

TEST(SetupFailure, IsTranslated) {
    i18n::set_current_language("es");
    // Both messages are built while Spanish is current and compared after the switch back, which
    // works because they are finished strings by then.
    const auto signed_out = setup_failure({"orilo login"}, RpcError::closed());
    const auto other = setup_failure({"boom"}, RpcError::closed());
    i18n::set_current_language("en");
    EXPECT_EQ(signed_out.message, "No has iniciado sesión en Orilo.");
    EXPECT_EQ(other.message, "orilo code no se ha iniciado: boom");
}

TEST(SpawnFailure, NamesTheClientAndTheError) {
    client::OriloBinary binary{"/opt/orilo/bin/orilo", {}, client::BinarySource::Path};
    EXPECT_EQ(
        spawn_failure_message(binary, std::make_error_code(std::errc::no_such_file_or_directory)),
        "Could not start /opt/orilo/bin/orilo: No such file or directory");
    // With prefix arguments the message names the script, here the last of them, instead of the
    // path in the binary, since the script is what the user knows as the client.
    binary.prefix_args = {"node", "/opt/orilo/cli.js"};
    EXPECT_EQ(spawn_failure_message(binary, std::make_error_code(std::errc::permission_denied)),
              "Could not start /opt/orilo/cli.js: Permission denied");
}

}  // namespace
}  // namespace orilo::acp
