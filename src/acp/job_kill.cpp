/*
 * Turns the answer to a job-kill request into an error text and hands that text to the sink as an
 * event. A kill that went through reports nothing.
 */
#include "acp/job_kill.h"

#include <utility>

#include "store/text.h"

namespace orilo::acp {

std::optional<std::string> job_kill_error(const std::optional<ReplyResult>& reply) {
    if (!reply)
        return "orilo code stopped";
    if (!reply->ok()) {
        // The user reads this in a notice: the agent's own words, not the error's inner form.
        const RpcError& error = reply->error();
        if (error.is_closed())
            return "orilo code stopped";
        // The closed case has returned above, so as_remote is not null here. A blank message with
        // code -32603 falls back to the display form, which trims to "(-32603)".
        const std::string_view message = text::trim(error.as_remote()->message);
        return std::string(message.empty() ? text::trim(error.display()) : message);
    }
    const json& result = reply->value();
    if (result.is_object()) {
        auto member = result.find("result");
        // A result of another shape, or with another value, counts as success.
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
