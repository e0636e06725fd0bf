#include "acp/job_kill.h"

#include <utility>

namespace orilo::acp {

std::optional<std::string> job_kill_error(const std::optional<ReplyResult>& reply) {
    if (!reply)
        return "orilo code stopped";
    if (!reply->ok())
        return reply->error().debug();
    const json& result = reply->value();
    if (result.is_object()) {
        auto member = result.find("result");
        if (member != result.end() && member->is_string() && *member == "unknown")
            return "unknown job";
    }
    return std::nullopt;
}

asio::awaitable<void> kill_job_task(ReplyReceiver reply, AgentEventSink sink, std::string job_id) {
    const std::optional<ReplyResult> answer = co_await reply.receive();
    if (auto error = job_kill_error(answer))
        sink(AgentEvent{AgentEvent::JobKillFailed{std::move(job_id), std::move(*error)}});
}

}  // namespace orilo::acp
