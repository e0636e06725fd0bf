/*
 * Ties four controllers together with Qt signals and keeps the state file and the transcript files
 * in step with memory. A save has two steps: the write, whose result is noted by clearing or
 * keeping a failure, and after_save(), which tries older failures again and schedules a notice to
 * the user. Background saves encode copies on another thread, and their results go through the
 * same two steps on the main thread. A direct write first waits for those results, so that an
 * older copy cannot replace a newer file.
 */
#include "app/app.h"

#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/in_flight.h"
#include "app/locate_client.h"
#include "app/window_geometry.h"
#include "i18n/tr.h"
#include "store/json_codec.h"
#include "store/state_file.h"
#include "store/transcript_file.h"

namespace orilo::app {

App::App(Private, ui::MainWindow& window, WorkerRuntime& runtime, Store store, Options options)
    : window_(window), store_(std::move(store)) {
    // Settled before either controller is built, because the turns and the workspace both take
    // this clock; for the same reason it is not moved into the first of them.
    if (!options.clock)
        options.clock = system_clock();
    // The turns come first because the workspace is built from their running_ids() and
    // just_moved_ids(). The closure therefore captures `this` and reads workspace_ when it is
    // called: run inside the TurnsController constructor, it would dereference a null pointer.
    turns_ = std::make_unique<TurnsController>(
        window, runtime, poster_, store_, *this, options.clock, std::move(options.spawner),
        options.turns,
        [this](std::function<void()> job) { workspace_->after_rows_drawn(std::move(job)); });
    workspace_ = std::make_unique<WorkspaceController>(
        window, runtime, poster_, store_, *this, turns_->running_ids(), turns_->just_moved_ids(),
        options.clock, options.workspace);
    account_ = std::make_unique<AccountController>(window, runtime, poster_, store_.data.settings,
                                                   std::move(options.clocks));
    preferences_ = std::make_unique<PreferencesController>(
        window, runtime, poster_, store_.data.settings, options.preferences);

    // Qt drops a connection when its sender or receiver is destroyed, so plain pointers are enough
    // here. The wiring is finished before create() calls any controller, and signals from those
    // calls already find their receivers.
    WorkspaceController* workspace = workspace_.get();
    TurnsController* turns = turns_.get();
    AccountController* account = account_.get();
    PreferencesController* preferences = preferences_.get();
    QObject::connect(workspace, &WorkspaceController::conversation_leaving, turns,
                     &TurnsController::stop_session);
    QObject::connect(workspace, &WorkspaceController::pane_refreshed, turns,
                     &TurnsController::refresh_running_commands);

    QObject::connect(turns, &TurnsController::item_changed, workspace,
                     &WorkspaceController::sync_items);
    QObject::connect(turns, &TurnsController::last_item_settled, workspace,
                     &WorkspaceController::settle_last_item);
    QObject::connect(turns, &TurnsController::pane_changed, workspace,
                     &WorkspaceController::refresh_pane);
    QObject::connect(turns, &TurnsController::sidebar_changed, workspace,
                     &WorkspaceController::refresh_sidebar);
    QObject::connect(turns, &TurnsController::board_changed, workspace,
                     &WorkspaceController::refresh_board);
    QObject::connect(turns, &TurnsController::mode_chosen, workspace,
                     &WorkspaceController::set_mode);
    // The signal brings no account state, so the lambda supplies it. Naming account as the context
    // object ends the connection together with the pointer the lambda captured.
    QObject::connect(turns, &TurnsController::not_signed_in, account,
                     [account] { account->set_account_state(AccountState::SignedOut); });
    QObject::connect(turns, &TurnsController::turn_ended, account,
                     &AccountController::refresh_usage);

    QObject::connect(account, &AccountController::signing_out, turns,
                     &TurnsController::stop_all_sessions);
    QObject::connect(account, &AccountController::signed_out, workspace,
                     &WorkspaceController::refresh_lists);

    QObject::connect(preferences, &PreferencesController::settings_changed, preferences,
                     [this] { save_state(); });
    QObject::connect(preferences, &PreferencesController::client_changed, account,
                     &AccountController::run_checks);
    // Slots on the same thread run in the order they were connected: after a language change the
    // lists are refreshed before the account checks start.
    QObject::connect(preferences, &PreferencesController::language_changed, workspace,
                     &WorkspaceController::refresh_lists);
    QObject::connect(preferences, &PreferencesController::language_changed, account,
                     &AccountController::run_checks);
}

// Members go in reverse order of declaration: the controllers are destroyed before poster_ and
// store_, which they were built with, and background_save_ then waits for its writers.
App::~App() = default;

// Returned by reference so that create() can fill it. Another thread sees its own empty pointer,
// and with_app() called there does nothing; background work has to post to the main thread first.
std::shared_ptr<App>& App::slot() {
    thread_local std::shared_ptr<App> app;
    return app;
}

std::shared_ptr<App> App::create(ui::MainWindow& window, WorkerRuntime& runtime, Store store,
                                 Options options) {
    auto app =
        std::make_shared<App>(Private{}, window, runtime, std::move(store), std::move(options));
    // Filled before the first controller call, since with_app() drops whatever arrives while the
    // slot is empty.
    slot() = app;
    // The start-up checks below may answer before the event loop starts: Qt keeps those
    // posts queued until it does, so they must not be dropped.
    app->poster_.set_loop_running(true);

    app->preferences_->show();
    const Settings& settings = app->store_.data.settings;
    window.write_view(settings.view == View::Kanban ? ui::View::Kanban : ui::View::Classic);
    window.write_version(QStringLiteral(ORILO_VERSION));

    app->preferences_->apply_language();
    app->install_callbacks();

    app->workspace_->refresh_lists();
    // Loading may itself have changed the data, which is then written once. Clearing the flag
    // first loses nothing: a failed write is remembered in state_unsaved_.
    if (app->store_.changed_at_load) {
        app->store_.changed_at_load = false;
        app->save_state();
    }
    app->account_->run_checks();
    app->preferences_->start_terminal_link();
    return app;
}

bool App::write_state_file(bool report) {
    // A writer still running holds an older copy and could replace the file written here, so it is
    // waited for. Taking its result calls after_save(), which may lead back to this method; the
    // batch has left the queue by then, which ends the recursion.
    take_background_save();
    return note_state_written(write_state(store_.dir / "state.json", store_.data), report);
}

bool App::note_state_written(const Status<IoError>& written, bool report) {
    if (!written) {
        if (report)
            std::fprintf(stderr, "orilo-desktop: could not save the state: %s\n",
                         written.error().message.c_str());
        state_unsaved_ = written.error().message;
        last_save_error_ = written.error().message;
        return false;
    }
    // last_save_error_ is left alone on success: it keeps the text of the latest failure, and
    // whether anything is unsaved is told by all_saved().
    state_unsaved_.reset();
    return true;
}

bool App::write_transcript_file(std::string_view id, bool report) {
    take_background_save();
    auto open = transcripts_.find(id);
    // A transcript that is not open, or whose conversation is gone, has nothing to write and
    // counts as saved. Its old failure is removed too, or it would keep all_saved() false and be
    // tried again after later saves.
    if (open == transcripts_.end() || !store_.find_conversation(id)) {
        if (auto unsaved = unsaved_transcripts_.find(id); unsaved != unsaved_transcripts_.end())
            unsaved_transcripts_.erase(unsaved);
        return true;
    }
    const std::optional<std::filesystem::path> path = store_.transcript_path(id);
    // An id that gives no path is noted like a failed write, so the user hears of it and the
    // transcript stays in memory.
    if (!path)
        return note_transcript_written(
            id,
            fail(IoError{std::make_error_code(std::errc::invalid_argument),
                         "the conversation's id cannot name a file"}),
            report);
    return note_transcript_written(id, write_transcript(*path, open->second), report);
}

bool App::note_transcript_written(std::string_view id, const Status<IoError>& written,
                                  bool report) {
    if (!written) {
        if (report)
            std::fprintf(stderr, "orilo-desktop: could not save a transcript: %s\n",
                         written.error().message.c_str());
        unsaved_transcripts_.insert_or_assign(std::string(id), written.error().message);
        last_save_error_ = written.error().message;
        return false;
    }
    if (auto unsaved = unsaved_transcripts_.find(id); unsaved != unsaved_transcripts_.end())
        unsaved_transcripts_.erase(unsaved);
    return true;
}

// The ids are copied because write_transcript_file() erases an entry once its file is written,
// which would invalidate an iterator into the map.
std::vector<std::string> App::unsaved_ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, error] : unsaved_transcripts_)
        ids.push_back(id);
    return ids;
}

bool App::all_saved() const {
    return !state_unsaved_ && unsaved_transcripts_.empty();
}

void App::after_save(bool state_written, std::string_view transcript_written) {
    if (state_unsaved_ && !state_written)
        write_state_file(false);
    // save_transcript() passes its id only when that write has just failed, and an empty view when
    // it succeeded. With "b" failed earlier and "a" failed just now, only "b" is tried again here.
    for (const std::string& id : unsaved_ids()) {
        if (id != transcript_written)
            write_transcript_file(id, false);
    }
    // Told once the operation that saved is over: a notice now could come between a change
    // of the transcript and its row.
    if (all_saved() == told_save_failure_.has_value() && !save_notice_pending_) {
        // The two sides agree in two cases: everything is saved but a failure was told (true,
        // true), or something is unsaved and nobody was told (false, false). The flag folds
        // further saves before the timer fires into one notice.
        save_notice_pending_ = true;
        QTimer::singleShot(0, [] { with_app([](App& app) { app.tell_save_result(); }); });
    }
}

void App::tell_save_result() {
    // The situation is judged afresh: a failure cured before the timer fired matches neither
    // branch and is never mentioned.
    save_notice_pending_ = false;
    if (all_saved() && told_save_failure_) {
        // Copied because reset() destroys the string. The good news goes to the conversation that
        // got the error, even when another one is selected now.
        const std::string told = *told_save_failure_;
        told_save_failure_.reset();
        if (store_.find_conversation(told))
            turns_->add_notice(told,
                               i18n::tr(i18n::current_language(), "Saved again: nothing was lost."),
                               NoticeLevel::Info);
    } else if (!all_saved() && !told_save_failure_) {
        // The open conversation is where the user looks; without one, a conversation that
        // could not be saved.
        std::optional<std::string> target = store_.data.settings.selected_conversation;
        // The selected id may name a conversation the store no longer has. The map is sorted, so
        // with "c7" and "c2" unsaved the fallback is "c2".
        if (!target || !store_.find_conversation(*target))
            target = unsaved_transcripts_.empty()
                         ? std::nullopt
                         : std::optional<std::string>(unsaved_transcripts_.begin()->first);
        // Without a target nothing is marked as told, and the next failing save schedules another
        // attempt. The mark is set before the notice is added, so a save caused by adding it would
        // not schedule a second one.
        if (target) {
            told_save_failure_ = target;
            turns_->add_notice(
                *target,
                i18n::trf(i18n::tr(i18n::current_language(),
                                   "Could not save: {}. Your changes are kept while the "
                                   "program is open and saved again at the next change."),
                          last_save_error_),
                NoticeLevel::Error);
        }
    }
}

void App::save_state() {
    const bool written = write_state_file(true);
    after_save(written, {});
}

void App::save_transcript(std::string_view id) {
    const std::string written_id(id);  // id may point into a record that goes away
    const bool written = write_transcript_file(written_id, true);
    after_save(false, written ? std::string_view{} : std::string_view(written_id));
}

void App::save_without_waiting(std::string_view id) {
    const auto open = transcripts_.find(id);
    const std::optional<std::filesystem::path> path = store_.transcript_path(id);
    // An empty id asks for the state alone.
    const bool with_transcript = !id.empty();
    // Without a window no frame waits; a transcript with no file of its own has nothing to
    // write.
    if (!window_.get().has_window() || (with_transcript && (open == transcripts_.end() || !path ||
                                                            !store_.find_conversation(id)))) {
        save_state();
        if (with_transcript)
            save_transcript(id);
        return;
    }
    // Copies, encoded there: the encoding of thousands of conversations takes a frame.
    std::vector<BackgroundSave::File> files{
        {store_.dir / "state.json", [data = store_.data] { return encode_state(data); }}};
    // take_background_save() relies on this order: the state is results[0], the transcript
    // results[1]. The early return above has ruled out a missing path and an unopened transcript.
    if (with_transcript)
        files.push_back(
            {*path, [transcript = open->second] { return encode_transcript(transcript); }});
    // The writer thread gets its own copy of the poster and touches nothing of the controller. The
    // posted call does not wait, so a later batch still being written cannot hold up the window.
    background_save_.start(std::string(id), std::move(files), [poster = poster_]() mutable {
        poster.post([] { with_app([](App& app) { app.take_background_save(false); }); });
    });
}

void App::take_background_save(bool wait) {
    for (const BackgroundSave::Batch& batch : background_save_.take(wait)) {
        // As save_state() and then save_transcript(id).
        after_save(note_state_written(batch.results[0], true), {});
        // A single result means the batch was started with an empty id; that tag must not be noted
        // as a transcript.
        if (batch.results.size() < 2)
            continue;
        const bool written = note_transcript_written(batch.tag, batch.results[1], true);
        after_save(false, written ? std::string_view{} : std::string_view(batch.tag));
    }
}

bool App::retry_unsaved_at_exit() {
    // These retries are silent because whatever is still unsaved gets its own line below.
    if (state_unsaved_)
        write_state_file(false);
    for (const std::string& id : unsaved_ids())
        write_transcript_file(id, false);

    if (state_unsaved_)
        std::fprintf(stderr,
                     "orilo-desktop: not saved, lost at exit: the projects, conversations and "
                     "settings (%s): %s\n",
                     (store_.dir / "state.json").c_str(), state_unsaved_->c_str());
    for (const auto& [id, error] : unsaved_transcripts_) {
        const Conversation* conversation = store_.find_conversation(id);
        // A title is the user's text: kept to one line.
        std::string title = conversation ? conversation->title : id;
        // Compared as unsigned so that UTF-8 bytes survive: 0xC3 is negative in a signed char and
        // would count as below 0x20. A title "a\nb" is printed as "a b".
        std::replace_if(
            title.begin(), title.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, ' ');
        const std::optional<std::filesystem::path> path = store_.transcript_path(id);
        std::fprintf(stderr,
                     "orilo-desktop: not saved, lost at exit: the messages of \"%s\" (%s): %s\n",
                     title.c_str(), path ? path->c_str() : "", error.c_str());
    }
    return all_saved();
}

bool App::save_before_quit() {
    save_state();
    std::vector<std::string> open;
    for (const auto& [id, transcript] : transcripts_)
        open.push_back(id);
    for (const std::string& id : open)
        save_transcript(id);
    // Asked at the end, since a file that failed at first may have been written by the retry of a
    // later save.
    return all_saved();
}

std::vector<std::string> App::unsaved_names() const {
    const std::string_view language = i18n::current_language();
    std::vector<std::string> names;
    if (state_unsaved_)
        names.push_back(i18n::tr(language, "The projects, conversations and settings"));
    for (const auto& [id, error] : unsaved_transcripts_) {
        const Conversation* conversation = store_.find_conversation(id);
        names.push_back(i18n::trf(i18n::tr(language, "The messages of “{}”"),
                                  conversation ? conversation->title : id));
    }
    return names;
}

void App::forget_transcript(std::string_view id) {
    const std::string gone(id);  // id may point into a record that goes away
    transcripts_.erase(gone);
    // A failure left behind would still count in all_saved().
    unsaved_transcripts_.erase(gone);
}

void App::close_transcript(std::string_view id) {
    auto open = transcripts_.find(id);
    if (open == transcripts_.end())
        return;
    // Done before the save, so that the file holds the finished form.
    abandon_in_flight(open->second);
    const std::string closed(id);  // id may point into a record that goes away
    save_transcript(closed);
    // What could not be saved stays in memory, to be saved again.
    if (!unsaved_transcripts_.contains(closed))
        transcripts_.erase(closed);
}

// The pointer stays valid while other transcripts are opened, because map nodes do not move;
// closing or forgetting this one ends it.
Transcript* App::open_transcript(std::string_view id) {
    const auto open = transcripts_.find(id);
    return open == transcripts_.end() ? nullptr : &open->second;
}

Transcript& App::transcript(std::string_view id) {
    if (auto open = transcripts_.find(id); open != transcripts_.end())
        return open->second;
    return transcripts_.emplace(std::string(id), store_.load_transcript(id)).first->second;
}

void App::save_on_exit() {
    // Comes before the save, so that the archives and deletes finished here are part of what is
    // written.
    workspace_->finish_fading();
    workspace_->stop_converting();
    {
        ui::MainWindow& main_window = window_.get();
        QQuickWindow* shown = main_window.window();
        const double scale = shown->devicePixelRatio();
        // Qt reports logical sizes, while logical_geometry() is handed the scale with physical
        // ones: at 1.5 a width of 801 gives 1201.5, rounded to 1202. Sizes are clamped at 0 before
        // the unsigned cast; positions stay signed, as a window left of the origin has a negative
        // x.
        const auto physical = [scale](int logical) { return std::llround(logical * scale); };
        store_.data.settings.window = logical_geometry(
            scale, static_cast<std::uint32_t>(std::max<long long>(0, physical(shown->width()))),
            static_cast<std::uint32_t>(std::max<long long>(0, physical(shown->height()))),
            static_cast<std::int32_t>(physical(shown->x())),
            static_cast<std::int32_t>(physical(shown->y())));
    }
    // The geometry is part of the settings in the state file, so it has to be stored before this
    // call.
    save_before_quit();
    turns_->stop_all_sessions();
}

}  // namespace orilo::app
