#pragma once

// What the controller and an agent session exchange: the start request, the
// commands sent to the session and the events it reports back.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "acp/session_update.h"
#include "acp/wire_json.h"
#include "client/orilo_binary.h"

namespace orilo::acp {

struct SessionStart {
    client::OriloBinary binary;
    std::filesystem::path workdir;
    // The protocol session stored with the conversation.
    std::optional<std::string> resume_session_id;
    // Set after the fixed variables; a later pair wins.
    std::vector<std::pair<std::string, std::string>> extra_env;
    // Receives the child's standard error.
    std::optional<std::filesystem::path> log_path;
};

// The answer to a permission request. Any value other than Allow and Reject
// acts as Cancelled.
enum class PermissionDecision : std::uint8_t { Allow = 0, Reject = 1, Cancelled = 2 };

struct AgentCommand {
    struct Prompt {
        std::string text;
    };
    struct Cancel {};
    struct AnswerPermission {
        PermissionDecision decision = PermissionDecision::Cancelled;
        json request_id;
        json options;
    };
    struct KillJob {
        std::string job_id;
    };
    // Ends the session, as the end of the command channel does.
    struct Shutdown {};

    std::variant<Prompt, Cancel, AnswerPermission, KillJob, Shutdown> value;
};

struct TurnOutcome {
    struct Completed {
        friend bool operator==(Completed, Completed) = default;
    };
    struct Cancelled {
        friend bool operator==(Cancelled, Cancelled) = default;
    };
    struct Failed {
        std::string message;  // for the user
        friend bool operator==(const Failed&, const Failed&) = default;
    };

    std::variant<Completed, Cancelled, Failed> value;
    friend bool operator==(const TurnOutcome&, const TurnOutcome&) = default;
};

struct AgentEvent {
    struct SessionStarted {
        std::string session_id;
        bool resumed = false;        // the stored session was resumed
        bool resume_failed = false;  // it could not be, and a new one was created
    };
    struct Update {
        SessionUpdate update;
    };
    struct PermissionRequested {
        std::string tool_call_id;
        std::string title;
        json request_id;
        json raw_input;
        json options;
    };
    struct TurnEnded {
        TurnOutcome outcome;
    };
    struct StartFailed {
        std::string message;  // for the user
        bool not_signed_in = false;
    };
    struct ProcessExited {
        // The last non-blank line of the child's standard error, trimmed.
        std::string last_line;
        // For the user, when the session ended the child for what it sent and no turn
        // has told so yet; empty otherwise.
        std::string fault = {};
    };
    struct JobKillFailed {
        std::string job_id;
        std::string error;
    };

    std::variant<SessionStarted, Update, PermissionRequested, TurnEnded, StartFailed, ProcessExited,
                 JobKillFailed>
        value;
};

// Called from worker threads; the controller's sink posts to the main thread.
using AgentEventSink = std::function<void(AgentEvent)>;

// The waits of a session. Tests shorten them.
struct SessionTimings {
    std::chrono::milliseconds initialize_limit{90'000};
    // After a failed setup: for the child to exit, then for its standard error to end.
    std::chrono::milliseconds failed_setup_exit_wait{800};
    std::chrono::milliseconds failed_setup_stderr_wait{400};
    // After the child's output has ended, for the child to exit.
    std::chrono::milliseconds exit_wait{500};
    // Between closing the child's input and SIGTERM to its process group, then between
    // that and SIGKILL to the group.
    std::chrono::milliseconds stop_grace{3'000};
    std::chrono::milliseconds term_grace{3'000};
};

}  // namespace orilo::acp
