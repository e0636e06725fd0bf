#pragma once

// An agent spawner for controller tests: each session it is asked for keeps its start
// request, its event sink and the receiving end of its commands.

#include <memory>
#include <string>
#include <vector>

#include "app/agent_spawner.h"
#include "runtime/channel.h"

namespace orilo::testing {

struct RecordedSession {
    acp::SessionStart start;
    acp::AgentEventSink sink;
    ChannelReceiver<acp::AgentCommand> commands;

    // The commands sent since the last call, one short text each.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        for (;;) {
            auto next = commands.try_receive();
            if (!next.ok())
                return out;
            out.push_back(describe(next.value()));
        }
    }
    // True once every sender is gone (the controller dropped its handle); drops what is
    // queued.
    bool ended() {
        for (;;) {
            auto next = commands.try_receive();
            if (!next.ok())
                return next.error() == TryReceiveError::Ended;
        }
    }

    static std::string describe(const acp::AgentCommand& command) {
        using C = acp::AgentCommand;
        if (auto* prompt = std::get_if<C::Prompt>(&command.value))
            return "prompt " + prompt->text;
        if (std::holds_alternative<C::Cancel>(command.value))
            return "cancel";
        if (auto* answer = std::get_if<C::AnswerPermission>(&command.value)) {
            static const char* kDecisions[] = {"allow", "reject", "cancelled"};
            return std::string("answer ") + kDecisions[static_cast<int>(answer->decision)] + " " +
                   answer->request_id.dump() + " " + answer->options.dump();
        }
        if (auto* kill = std::get_if<C::KillJob>(&command.value))
            return "kill " + kill->job_id;
        return "shutdown";
    }
};

class RecordingSpawner {
  public:
    app::AgentSpawner spawner() {
        return [this](acp::SessionStart start, acp::AgentEventSink sink) {
            auto [sender, receiver] = make_channel<acp::AgentCommand>();
            sessions.push_back(std::make_shared<RecordedSession>(
                RecordedSession{std::move(start), std::move(sink), std::move(receiver)}));
            return sender;
        };
    }
    RecordedSession& last() { return *sessions.back(); }

    std::vector<std::shared_ptr<RecordedSession>> sessions;
};

}  // namespace orilo::testing
