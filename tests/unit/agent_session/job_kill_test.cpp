#include "acp/job_kill.h"

#include <gtest/gtest.h>

namespace orilo::acp {
namespace {

using nlohmann::json;

TEST(JobKillError, ReportsOnlyWhatFailed) {
    EXPECT_EQ(job_kill_error(std::nullopt), "orilo code stopped");
    EXPECT_EQ(job_kill_error(ReplyResult(fail(RpcError::closed()))), "Closed");
    EXPECT_EQ(job_kill_error(ReplyResult(fail(RpcError::remote(-32000, "no \"job\"")))),
              "Remote { code: -32000, message: \"no \\\"job\\\"\" }");
    EXPECT_EQ(job_kill_error(ReplyResult(json{{"result", "unknown"}})), "unknown job");
    EXPECT_EQ(job_kill_error(ReplyResult(json::object())), std::nullopt);
    EXPECT_EQ(job_kill_error(ReplyResult(json{{"result", "killed"}})), std::nullopt);
    EXPECT_EQ(job_kill_error(ReplyResult(json("unknown"))), std::nullopt);
}

}  // namespace
}  // namespace orilo::acp
