/*
 * Pins down how the reply to a job kill becomes an error text, or none: a missing reply and a
 * closed connection read alike, a remote error gives its trimmed message, and a reply object fails
 * when its result is "unknown".
 */
#include "acp/job_kill.h"

#include <gtest/gtest.h>

namespace orilo::acp {
namespace {

using nlohmann::json;

TEST(JobKillError, ReportsOnlyWhatFailed) {
    EXPECT_EQ(job_kill_error(std::nullopt), "orilo code stopped");
    // Errors read as the agent's message, never as the error's inner form.
    EXPECT_EQ(job_kill_error(ReplyResult(fail(RpcError::closed()))), "orilo code stopped");
    EXPECT_EQ(job_kill_error(ReplyResult(fail(RpcError::remote(-32000, " permission denied\n")))),
              "permission denied");
    EXPECT_EQ(job_kill_error(ReplyResult(fail(RpcError::remote(-32000, "no \"job\"")))),
              "no \"job\"");
    // A blank message trims to nothing, so the code in parentheses stands in.
    EXPECT_EQ(job_kill_error(ReplyResult(fail(RpcError::remote(-32000, " ")))), "(-32000)");
    EXPECT_EQ(job_kill_error(ReplyResult(json{{"result", "unknown"}})), "unknown job");
    EXPECT_EQ(job_kill_error(ReplyResult(json::object())), std::nullopt);
    EXPECT_EQ(job_kill_error(ReplyResult(json{{"result", "killed"}})), std::nullopt);
    EXPECT_EQ(job_kill_error(ReplyResult(json("unknown"))), std::nullopt);
}

}  // namespace
}  // namespace orilo::acp
