#pragma once

// The controller of the program: it holds the store, the kept list models and everything the
// running program knows, handles the window's 45 callbacks and the results of background
// tasks. It lives on the main thread only; nothing in it is locked.

#include <QPointer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "acp/agent_types.h"
#include "app/account_controller.h"
#include "app/account_state.h"
#include "app/agent_spawner.h"
#include "app/main_thread_poster.h"
#include "app/once_per_frame.h"
#include "app/path_hint.h"
#include "app/preferences_controller.h"
#include "app/row_variants.h"
#include "app/running_job.h"
#include "app/workspace_controller.h"
#include "client/account_events.h"
#include "client/orilo_binary.h"
#include "client/terminal_link_report.h"
#include "conversation/transcript_updates.h"
#include "runtime/result.h"
#include "store/kanban_layout.h"
#include "store/store.h"
#include "store/transcript.h"
#include "ui/kept_row_model.h"
#include "ui/main_window.h"
#include "ui/screen_enums.h"
#include "view/id_set.h"

namespace orilo {
class WorkerRuntime;
}  // namespace orilo

namespace orilo::app {

struct AgentHandle;
struct AgentSessions;
// By conversation id.
using AgentHandles = std::map<std::string, AgentHandle, std::less<>>;

// How long a cancelled turn waits for the agent's answer before its session is ended.
inline constexpr std::chrono::seconds cancel_answer_limit{10};

class App : public std::enable_shared_from_this<App> {
    struct Private {};

  public:
    // What tests set in place of the program's own: clocks and limits.
    struct Options {
        WorkspaceController::Limits workspace;
        AccountController::Clocks clocks;
        PreferencesController::Limits preferences;
    };

    App(Private, ui::MainWindow& window, WorkerRuntime& runtime, Store store, Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Builds the controller, puts it into the main thread's slot, wires the window and builds
    // the first views.
    static std::shared_ptr<App> create(ui::MainWindow& window, WorkerRuntime& runtime, Store store,
                                       Options options = {});

    // The main thread's slot, through which posted closures and timers reach the controller.
    static std::shared_ptr<App>& slot();
    // Runs f(App&) when the slot holds the controller; otherwise drops it.
    template <typename F>
    static void with_app(F&& f) {
        std::shared_ptr<App> app = slot();
        if (app)
            f(*app);
    }

    // The window; stops the program when it is gone or the call comes from another thread.
    ui::MainWindow& window() const;

    // A save that fails prints its line and keeps what it could not write: every later save
    // tries it again, and the open conversation is told while saving fails and when it
    // works again.
    void save_state();
    void save_transcript(std::string_view id);
    // Nothing is waiting to be saved again.
    bool all_saved() const;
    // At exit: one more try of what is still unsaved; a line on standard error for each file
    // that still is. Whether everything is saved now.
    bool retry_unsaved_at_exit();
    void ensure_transcript(std::string_view id);
    Result<client::OriloBinary, std::string> locate_client() const;
    // Finishes the archives and deletes still fading, stores the window geometry, saves state
    // and every open transcript, stops every session.
    void save_on_exit();

    void refresh_running_commands();

    // Conversation turns.
    void send_message(std::string_view text);
    void stop_turn();
    // request_id: the request's key among those waiting (request_key), as its row gives it.
    void answer_permission(std::string_view request_id, ui::PermissionChoice::Value choice);
    void kill_job(std::string_view job_id);
    void stop_session(std::string_view id);
    void start_agent_session(std::string_view id, client::OriloBinary binary,
                             std::filesystem::path workdir,
                             std::optional<std::string> resume_session_id);
    void on_agent_event(std::string_view id, acp::AgentEvent event);
    void finish_turn(std::string_view id, acp::TurnOutcome outcome);
    void fail_turn(std::string_view id, std::string text);
    void add_notice(std::string_view id, std::string text, NoticeLevel level);
    // Tests shorten the wait for the answer to a cancel.
    void set_cancel_answer_limit(std::chrono::milliseconds limit);
    // Sessions start through the runtime unless a test puts in its own spawner.
    void set_agent_spawner(AgentSpawner spawner);
    const AgentHandles& agents() const;
    const view::IdSet& just_moved_ids() const { return just_moved_ids_; }

    // Projects, conversations, folders, the board and the rows of the lists.
    WorkspaceController& workspace() { return *workspace_; }

    // Account, sign-in and plan usage.
    AccountController& account() { return *account_; }

    // Settings and translations.
    PreferencesController& preferences() { return *preferences_; }

    Store& store() { return store_; }
    const Store& store() const { return store_; }
    WorkerRuntime& runtime() { return runtime_; }
    // How background tasks hand their results to the main thread.
    QtMainThreadPoster& poster() { return poster_; }
    // A poster that background tasks keep by value: it stays valid after the controller.
    std::function<void(Closure)> post_to_main() const {
        return [poster = poster_](Closure task) mutable { poster.post(std::move(task)); };
    }
    const std::map<std::string, Transcript, std::less<>>& transcripts() const {
        return transcripts_;
    }
    // For the turns: the open transcripts and running conversations.
    // Opened from its file first when it is not open.
    Transcript& transcript(std::string_view id);
    view::IdSet& running_ids() { return running_ids_; }
    // The callbacks in the order they were installed.
    const std::vector<std::string>& installed_callbacks() const { return installed_callbacks_; }

  private:
    struct WindowHandlers;
    void install_callbacks();
    void stop_all_sessions();
    // Turn steps.
    conversation::TurnState& turn_state(std::string_view id);
    bool send_command(std::string_view id, acp::AgentCommand command);
    void cancel_pending(std::string_view id);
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
    // Finishes what an open transcript left in flight, saves it and drops it from memory: it
    // may hold what the agent streamed after the last save. One that could not be saved stays.
    void close_transcript(std::string_view id);
    // A deleted conversation's transcript is neither kept nor saved again.
    void forget_transcript(std::string_view id);
    // The writes behind the saves: whether the file is saved now. A failure is printed when
    // `report` holds, and kept to be tried again.
    bool write_state_file(bool report);
    bool write_transcript_file(std::string_view id, bool report);
    // After a save: what earlier saves left unsaved is tried again, quietly, and the open
    // conversation is to be told when saving has started to fail or works again.
    void after_save(bool state_written, std::string_view transcript_written);
    void tell_save_result();
    std::vector<std::string> unsaved_ids() const;

    WorkerRuntime& runtime_;
    QPointer<ui::MainWindow> window_;
    std::thread::id window_thread_;
    Store store_;

    // The running commands last written to the window.
    std::optional<std::vector<RunningJob>> shown_jobs_;
    std::map<std::string, Transcript, std::less<>> transcripts_;
    // The files whose last save failed, each with its error, and the latest error.
    std::optional<std::string> state_unsaved_;
    std::map<std::string, std::string, std::less<>> unsaved_transcripts_;
    std::string last_save_error_;
    // The conversation that was told saving fails, until it works again.
    std::optional<std::string> told_save_failure_;
    bool save_notice_pending_ = false;
    view::IdSet running_ids_;
    view::IdSet just_moved_ids_;
    std::map<std::string, std::vector<RunningJob>, std::less<>> running_jobs_;
    std::map<std::string, conversation::TurnState, std::less<>> turn_states_;
    // Counts each conversation's turns, so that a late timer knows its turn is over.
    std::map<std::string, std::uint64_t, std::less<>> turn_numbers_;
    std::chrono::milliseconds cancel_answer_limit_ = cancel_answer_limit;
    std::unique_ptr<AgentSessions> sessions_;

    QtMainThreadPoster poster_;
    std::unique_ptr<WorkspaceController> workspace_;
    std::unique_ptr<AccountController> account_;
    std::unique_ptr<PreferencesController> preferences_;
    std::vector<std::string> installed_callbacks_;
};

}  // namespace orilo::app
