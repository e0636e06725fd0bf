#pragma once

// The conversations' turns and their agent sessions: sending, the agent's events, permission
// answers, stopping, the running commands and the end of a turn.

#include <QObject>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "acp/agent_types.h"
#include "app/agent_spawner.h"
#include "app/main_thread_poster.h"
#include "app/running_job.h"
#include "app/transcripts.h"
#include "app/window_ref.h"
#include "client/orilo_binary.h"
#include "conversation/transcript_updates.h"
#include "runtime/result.h"
#include "store/clock.h"
#include "store/store.h"
#include "store/transcript.h"
#include "ui/screen_enums.h"
#include "view/id_set.h"

namespace orilo::app {

struct AgentHandle;
struct AgentSessions;
// By conversation id.
using AgentHandles = std::map<std::string, AgentHandle, std::less<>>;

// How long a cancelled turn waits for the agent's answer before its session is ended.
inline constexpr std::chrono::seconds cancel_answer_limit{10};

class TurnsController : public QObject {
    Q_OBJECT

  public:
    struct Limits {
        std::chrono::milliseconds cancel_answer = cancel_answer_limit;
        // A card a finished turn moved to In review is marked for this long.
        std::chrono::milliseconds just_moved_for{1600};
    };
    // Runs a job once the window has drawn the frame that shows what was just done.
    using AfterFrame = std::function<void(std::function<void()>)>;

    // store and transcripts outlive this controller. clock: when a conversation changed.
    // Sessions start through the spawner, or through the runtime when it is empty.
    TurnsController(ui::MainWindow& window, WorkerRuntime& runtime, QtMainThreadPoster poster,
                    Store& store, Transcripts& transcripts, Clock clock, AgentSpawner spawner,
                    Limits limits, AfterFrame after_frame);
    ~TurnsController();
    TurnsController(const TurnsController&) = delete;
    TurnsController& operator=(const TurnsController&) = delete;

    void send_message(std::string_view text);
    void stop_turn();
    // request_id: the request's key among those waiting (request_key), as its row gives it.
    void answer_permission(std::string_view request_id, ui::PermissionChoice::Value choice);
    void kill_job(std::string_view job_id);
    void on_agent_event(std::string_view id, acp::AgentEvent event);
    void add_notice(std::string_view id, std::string text, NoticeLevel level);
    // Ends the conversation's session and closes what its turn left open.
    void stop_session(std::string_view id);
    void stop_all_sessions();
    // Shows the selected conversation's running commands.
    void refresh_running_commands();

    const AgentHandles& agents() const;
    const view::IdSet& running_ids() const { return running_ids_; }
    const view::IdSet& just_moved_ids() const { return just_moved_ids_; }

  signals:
    // An item of the conversation's transcript changed as `change` says.
    void item_changed(std::string_view id, conversation::ItemChange change);
    // The conversation's last item is no longer streaming.
    void last_item_settled(std::string_view id);
    // What the pane, the sidebar or the board shows of a turn changed; refill: the messages too.
    void pane_changed(bool refill);
    void sidebar_changed();
    void board_changed();
    // Allow all chose the selected conversation's mode.
    void mode_chosen(Mode mode);
    // The client said that no one is signed in.
    void not_signed_in();
    // A turn ended: the plan usage may have changed.
    void turn_ended();

  private:
    conversation::TurnState& turn_state(std::string_view id);
    void start_agent_session(std::string_view id, client::OriloBinary binary,
                             std::filesystem::path workdir,
                             std::optional<std::string> resume_session_id);
    void finish_turn(std::string_view id, acp::TurnOutcome outcome);
    void fail_turn(std::string_view id, std::string text);
    // The selected conversation's pane is the one shown and announces its own news.
    bool shown(std::string_view id) const;
    bool send_command(std::string_view id, acp::AgentCommand command);
    // Answers the requests still waiting as cancelled; their keys.
    std::vector<std::string> cancel_pending(std::string_view id);
    void on_session_started(std::string_view id, const acp::AgentEvent::SessionStarted& started);
    void on_update(std::string_view id, const acp::SessionUpdate& update);
    void on_permission_requested(std::string_view id,
                                 const acp::AgentEvent::PermissionRequested& request);
    void mark_just_moved(std::string_view id);
    // The session's handle and jobs are dropped; the turn is left to the caller.
    void drop_session(std::string_view id);
    // A cancel the agent did not answer in time: the session is ended and so is the turn.
    void end_unanswered_turn(std::string_view id, std::weak_ptr<const int> session,
                             std::uint64_t turn);
    // Ends the session at once and the turn with `outcome`, closing what it left open.
    void end_session_and_turn(std::string_view id, acp::TurnOutcome outcome);

    WindowRef window_;
    QtMainThreadPoster poster_;
    Store& store_;
    Transcripts& transcripts_;
    Clock clock_;
    Limits limits_;
    AfterFrame after_frame_;
    std::unique_ptr<AgentSessions> sessions_;
    view::IdSet running_ids_;
    view::IdSet just_moved_ids_;
    std::map<std::string, std::vector<RunningJob>, std::less<>> running_jobs_;
    // The running commands last written to the window.
    std::optional<std::vector<RunningJob>> shown_jobs_;
    std::map<std::string, conversation::TurnState, std::less<>> turn_states_;
    // Counts each conversation's turns, so that a late timer knows its turn is over.
    std::map<std::string, std::uint64_t, std::less<>> turn_numbers_;
};

}  // namespace orilo::app
