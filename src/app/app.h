#pragma once

// The controller of the program: it holds the store and the open transcripts with their
// saves, wires the controllers of the workspace, the turns, the account and the preferences
// to each other, and hands each of the window's 45 callbacks to one of them. It lives on the
// main thread only; nothing in it is locked.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/account_controller.h"
#include "app/agent_spawner.h"
#include "app/background_save.h"
#include "app/main_thread_poster.h"
#include "app/preferences_controller.h"
#include "app/transcripts.h"
#include "app/turns_controller.h"
#include "app/window_ref.h"
#include "app/workspace_controller.h"
#include "client/orilo_binary.h"
#include "runtime/result.h"
#include "store/store.h"
#include "store/transcript.h"
#include "ui/main_window.h"

namespace orilo {
class WorkerRuntime;
}  // namespace orilo

namespace orilo::app {

class App : public std::enable_shared_from_this<App>, public Transcripts {
    struct Private {};

  public:
    // What tests set in place of the program's own: clocks, limits and how sessions start.
    struct Options {
        // When a conversation changed, and the messages' times; empty: the system's.
        Clock clock;
        WorkspaceController::Limits workspace;
        TurnsController::Limits turns;
        // Empty: sessions start through the runtime.
        AgentSpawner spawner;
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

    // Projects, conversations, folders, the board and the rows of the lists.
    WorkspaceController& workspace() { return *workspace_; }
    // Turns and their agent sessions.
    TurnsController& turns() { return *turns_; }
    // Account, sign-in and plan usage.
    AccountController& account() { return *account_; }
    // Settings and translations.
    PreferencesController& preferences() { return *preferences_; }

    Store& store() { return store_; }
    const Store& store() const { return store_; }
    // A conversation's transcript, opened from its file first when it is not open.
    Transcript& transcript(std::string_view id) override;
    Transcript* open_transcript(std::string_view id) override;
    const std::map<std::string, Transcript, std::less<>>& transcripts() const {
        return transcripts_;
    }

    // A save that fails prints its line and keeps what it could not write: every later save
    // tries it again, and the open conversation is told while saving fails and when it
    // works again.
    void save_transcript(std::string_view id) override;
    // The state, and the transcript of `id` unless it is empty, written on a thread of their
    // own while the window draws: their results are taken as those saves take theirs, once
    // written or before any other write or delete.
    void save_without_waiting(std::string_view id = {}) override;
    // Nothing is waiting to be saved again.
    bool all_saved() const;
    // At exit: one more try of what is still unsaved; a line on standard error for each file
    // that still is. Whether everything is saved now.
    bool retry_unsaved_at_exit();
    // Finishes the archives and deletes still fading, stores the window geometry, saves state
    // and every open transcript, stops every session.
    void save_on_exit();
    // When the window is asked to close: saves state and every open transcript, the sessions
    // left running, so that the user can still keep the window open. Whether all is saved.
    bool save_before_quit();
    // What is not saved, one line each in the current language, and the latest save error.
    std::vector<std::string> unsaved_names() const;
    const std::string& last_save_error() const { return last_save_error_; }

    // How background tasks hand their results to the main thread.
    QtMainThreadPoster& poster() { return poster_; }
    // The callbacks in the order they were installed.
    const std::vector<std::string>& installed_callbacks() const { return installed_callbacks_; }

  private:
    struct WindowHandlers;
    void install_callbacks();
    void save_state() override;
    // Finishes what an open transcript left in flight, saves it and drops it from memory: it
    // may hold what the agent streamed after the last save. One that could not be saved stays.
    void close_transcript(std::string_view id) override;
    // A deleted conversation's transcript is neither kept nor saved again.
    void forget_transcript(std::string_view id) override;
    // The writes behind the saves: whether the file is saved now. A failure is printed when
    // `report` holds, and kept to be tried again.
    bool write_state_file(bool report);
    bool write_transcript_file(std::string_view id, bool report);
    // What a write's result leaves: the file saved, or its failure kept to be tried again.
    bool note_state_written(const Status<IoError>& written, bool report);
    bool note_transcript_written(std::string_view id, const Status<IoError>& written, bool report);
    // Takes the results of the files saved without waiting: those written so far, or with
    // `wait` every one, once written.
    void take_background_save(bool wait = true);
    // After a save: what earlier saves left unsaved is tried again, quietly, and the open
    // conversation is to be told when saving has started to fail or works again.
    void after_save(bool state_written, std::string_view transcript_written);
    void tell_save_result();
    std::vector<std::string> unsaved_ids() const;

    WindowRef window_;
    Store store_;
    std::map<std::string, Transcript, std::less<>> transcripts_;
    // The files whose last save failed, each with its error, and the latest error.
    std::optional<std::string> state_unsaved_;
    std::map<std::string, std::string, std::less<>> unsaved_transcripts_;
    std::string last_save_error_;
    BackgroundSave background_save_;  // each batch tagged with its transcript's conversation
    // The conversation that was told saving fails, until it works again.
    std::optional<std::string> told_save_failure_;
    bool save_notice_pending_ = false;

    QtMainThreadPoster poster_;
    std::unique_ptr<WorkspaceController> workspace_;
    std::unique_ptr<TurnsController> turns_;
    std::unique_ptr<AccountController> account_;
    std::unique_ptr<PreferencesController> preferences_;
    std::vector<std::string> installed_callbacks_;
};

}  // namespace orilo::app
