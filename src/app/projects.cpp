// Projects, conversations and working folders.

#include <QPointer>
#include <QTimer>

#include "app/folder_dialog.h"
#include "app/workdir_input.h"
#include "app/workspace_controller.h"
#include "i18n/tr.h"
#include "store/clock.h"
#include "store/data_dir.h"
#include "store/text.h"

namespace orilo::app {

// A title that matches the translated default is stored in its English form, so the stored default
// does not depend on the language it was typed in. Trimming serves the comparison only: any other
// title is returned with its spaces.
std::string WorkspaceController::canonical_title(std::string_view title) {
    if (text::trim(title) == i18n::tr(i18n::current_language(), "New conversation"))
        return "New conversation";
    return std::string(title);
}

void WorkspaceController::select_conversation(std::string_view id) {
    // This is a reference into the settings, so the comparison has to come before the assignment
    // below; afterwards the ids would always match and composer_conversation_ would never be
    // reset.
    const std::optional<std::string>& selected = store_.data.settings.selected_conversation;
    if (!selected || *selected != id)
        composer_conversation_.reset();
    store_.data.settings.selected_conversation = std::string(id);
    folder_error_.clear();
    transcripts_.save_state();
    set_view(ui::View::Classic);
    refresh_sidebar();
    refresh_pane(true);
    window_.get().invoke_focus_composer();
}

// The mark lasts for limits_.fresh_for. The timer has this controller as its context, so it does
// not fire once the controller is destroyed, and it owns a copy of the id because the view may not
// live that long.
void WorkspaceController::mark_fresh(std::string_view id) {
    fresh_ids_.insert(std::string(id));
    QTimer::singleShot(limits_.fresh_for, this, [this, id = std::string(id)] {
        fresh_ids_.erase(id);
        refresh_sidebar();
        refresh_board();
    });
}

// The mode belongs to the selected conversation; without a selection neither the store nor the
// window changes.
void WorkspaceController::set_mode(Mode mode) {
    const std::optional<std::string> selected = store_.data.settings.selected_conversation;
    if (!selected)
        return;
    if (Conversation* conversation = store_.find_conversation(*selected))
        conversation->mode = mode;
    transcripts_.save_state();
    window_.get().write_selected_mode(static_cast<int>(mode));
}

// Any value other than Kanban is stored as Classic, while the window receives the value as passed.
void WorkspaceController::set_view(ui::View::Value value) {
    store_.data.settings.view = value == ui::View::Kanban ? View::Kanban : View::Classic;
    transcripts_.save_state();
    window_.get().write_view(value);
}

// An unknown id flips nothing, though the state is still saved and the sidebar refreshed.
void WorkspaceController::toggle_project(std::string_view id) {
    if (Project* project = store_.find_project(id))
        project->expanded = !project->expanded;
    transcripts_.save_state();
    refresh_sidebar();
}

void WorkspaceController::toggle_archived() {
    store_.data.settings.archived_expanded = !store_.data.settings.archived_expanded;
    transcripts_.save_state();
    refresh_sidebar();
}

void WorkspaceController::rename_project(std::string_view id, std::string_view name) {
    if (!store_.rename_project(id, name))
        return;
    transcripts_.save_state();
    refresh_sidebar();
    refresh_board();
}

void WorkspaceController::create_project(std::string_view name) {
    const std::string id = store_.create_project(name);
    mark_fresh(id);
    transcripts_.save_state();
    refresh_sidebar();
    refresh_board();
}

// Only marks the rows as leaving; the store keeps the project until finish_delete_project() runs
// after the fade. The General project cannot be deleted, and an unknown id is ignored.
void WorkspaceController::delete_project(std::string_view id, bool delete_conversations) {
    // A second delete while the first one's rows fade (a double click) would act on a project
    // that the first one has already taken away.
    if (id == kGeneralProjectId || !store_.find_project(id) || leaving_ids_.contains(id))
        return;
    leaving_ids_.insert(std::string(id));
    // Conversations that are to survive the project are not marked, so they do not fade with it.
    if (delete_conversations) {
        for (const Conversation& conversation : store_.data.conversations) {
            if (conversation.project_id == id)
                leaving_ids_.insert(conversation.id);
        }
    }
    refresh_sidebar();
    refresh_board();
    after_fade([id = std::string(id), delete_conversations](WorkspaceController& app) {
        app.finish_delete_project(id, delete_conversations);
    });
}

// Runs after the fade, when the store may have changed, so the project is looked up again and its
// conversations are collected afresh.
void WorkspaceController::finish_delete_project(const std::string& id, bool delete_conversations) {
    // Sessions end and transcripts are closed before the store deletes their files.
    if (delete_conversations && id != kGeneralProjectId && store_.find_project(id)) {
        // The ids are copied out first, so that the signal's slots and the closing of transcripts
        // do not run while the store's list is being walked.
        std::vector<std::string> doomed;
        for (const Conversation& conversation : store_.data.conversations) {
            if (conversation.project_id == id)
                doomed.push_back(conversation.id);
        }
        for (const std::string& conversation : doomed) {
            emit conversation_leaving(conversation);
            transcripts_.close_transcript(conversation);
        }
    }
    // The returned ids drive the clean-up: each loses its leaving mark and its transcript is
    // forgotten. Without a result there are none to go through.
    const std::optional<std::vector<std::string>> deleted =
        store_.delete_project(id, delete_conversations);
    leaving_ids_.erase(id);
    for (const std::string& conversation : deleted.value_or(std::vector<std::string>{})) {
        leaving_ids_.erase(conversation);
        transcripts_.forget_transcript(conversation);
    }
    transcripts_.save_state();
    refresh_sidebar();
    refresh_pane(true);
    refresh_board();
}

// The conversation is created and its project expanded before select_conversation() refreshes the
// sidebar, so that one refresh shows the new row, already marked fresh and selected.
void WorkspaceController::new_conversation(std::string_view project_id) {
    const std::string id = store_.create_conversation(project_id, "New conversation", "", false);
    // The project it was filed under (General for an unknown id) opens, so the selected row
    // shows in the sidebar.
    if (Project* project = store_.find_project(store_.find_conversation(id)->project_id))
        project->expanded = true;
    folder_error_.clear();
    mark_fresh(id);
    transcripts_.save_state();
    select_conversation(id);
    refresh_board();
}

void WorkspaceController::rename_conversation(std::string_view id, std::string_view title) {
    if (!store_.rename_conversation(id, canonical_title(title)))
        return;
    transcripts_.save_state();
    refresh_sidebar();
    refresh_board();
    // The pane is refreshed only when the renamed conversation is the one selected; the sidebar
    // and board are refreshed after any successful rename.
    if (store_.data.settings.selected_conversation == id)
        refresh_pane(false);
}

void WorkspaceController::restore_conversation(std::string_view id) {
    if (Conversation* conversation = store_.find_conversation(id))
        conversation->archived = false;
    transcripts_.save_state();
    refresh_sidebar();
    refresh_pane(true);
    refresh_board();
}

// Starts the fade for both outcomes: delete_it chooses later between deleting the conversation and
// archiving it.
void WorkspaceController::remove_conversation(std::string_view id, bool delete_it) {
    leaving_ids_.insert(std::string(id));
    refresh_board();
    refresh_sidebar();
    after_fade([id = std::string(id), delete_it](WorkspaceController& app) {
        app.finish_remove_conversation(id, delete_it);
    });
}

// Work is kept in a map under a unique key, and the timer holds only the key. This lets
// finish_fading() run the work early: the timer then finds no entry and returns, so nothing runs
// twice.
void WorkspaceController::after_fade(std::function<void(WorkspaceController&)> work) {
    const std::uint64_t key = next_fading_work_++;
    fading_work_.emplace(key, std::move(work));
    QTimer::singleShot(limits_.leaving_fade, this, [this, key] {
        const auto found = fading_work_.find(key);
        if (found == fading_work_.end())
            return;
        // The work is moved out and its entry erased before it is called, so the call may add or
        // finish other fading work without disturbing this iterator.
        const std::function<void(WorkspaceController&)> due = std::move(found->second);
        fading_work_.erase(found);
        due(*this);
    });
}

// Runs the outstanding work now instead of waiting for its timers. The loop takes the first entry
// afresh each time, so work added by a running item is carried out as well.
void WorkspaceController::finish_fading() {
    while (!fading_work_.empty()) {
        const auto first = fading_work_.begin();
        const std::function<void(WorkspaceController&)> work = std::move(first->second);
        fading_work_.erase(first);
        work(*this);
    }
}

// Listeners hear that the conversation is leaving while it is still in the store. The transcript
// is closed in both cases, but forgotten only on deletion; an archived conversation can be
// restored.
void WorkspaceController::finish_remove_conversation(const std::string& id, bool delete_it) {
    emit conversation_leaving(id);
    leaving_ids_.erase(id);
    transcripts_.close_transcript(id);
    if (delete_it) {
        store_.delete_conversation(id);
        transcripts_.forget_transcript(id);
    } else if (Conversation* conversation = store_.find_conversation(id)) {
        conversation->archived = true;
    }
    transcripts_.save_state();
    refresh_sidebar();
    refresh_pane(true);
    refresh_board();
}

// An empty optional means there is nothing to apply, so the folder and any error shown stay as
// they are. Otherwise use_workdir() handles both a resolved path and an error.
void WorkspaceController::set_workdir(std::string_view text) {
    if (const std::optional<Result<std::string, std::string>> resolved =
            resolve_workdir_input(text))
        use_workdir(*resolved);
}

// An error is kept in folder_error_ and shown by the pane, leaving the conversation's folder
// unchanged. A success clears an earlier error and stamps the conversation's update time.
void WorkspaceController::use_workdir(const Result<std::string, std::string>& resolved) {
    if (!resolved.ok()) {
        folder_error_ = resolved.error();
        refresh_pane(false);
        return;
    }
    const std::optional<std::string> selected = store_.data.settings.selected_conversation;
    if (!selected)
        return;
    if (Conversation* conversation = store_.find_conversation(*selected)) {
        conversation->workdir = resolved.value();
        conversation->updated_at = clock_();
    }
    folder_error_.clear();
    transcripts_.save_state();
    refresh_pane(true);
    refresh_board();
    window_.get().invoke_focus_composer();
}

// The dialog starts in the most recent working folder, or in the home folder when there is none.
// The request carries the conversation's id, which comes back with the answer, and both callbacks
// check that the controller still exists.
void WorkspaceController::choose_folder() {
    const std::vector<std::string> recent = store_.recent_workdirs(1);
    FolderRequest request;
    request.conversation_id = store_.data.settings.selected_conversation.value_or(std::string());
    request.title = i18n::tr(i18n::current_language(), "Choose a working folder");
    request.start_folder = recent.empty() ? home_dir_or_dot().string() : recent.front();
    open_folder_dialog(
        std::move(request), runtime_,
        [poster = poster_](Closure task) mutable { poster.post(std::move(task)); },
        [self = QPointer(this)](std::string id, std::string folder) {
            if (self)
                self->apply_chosen_folder(id, folder);
        },
        [self = QPointer(this)](std::string id) {
            if (self)
                self->note_no_folder_dialog(id);
        });
}

// An answer counts only while its conversation is still selected and has no folder. If the dialog
// was opened for A and the user moved to B, or typed a folder for A meanwhile, the answer is
// dropped. An empty id means nothing was selected at the start.
bool WorkspaceController::still_choosing_folder(std::string_view conversation_id) const {
    // The dialog may have stayed open while the user went to another conversation.
    if (conversation_id.empty() || store_.data.settings.selected_conversation != conversation_id)
        return false;
    const Conversation* conversation = store_.find_conversation(conversation_id);
    return conversation && !conversation->workdir;
}

void WorkspaceController::apply_chosen_folder(std::string_view conversation_id,
                                              std::string_view folder) {
    if (still_choosing_folder(conversation_id))
        use_workdir(resolve_chosen_folder(folder));
}

// The same test applies to the error, so it does not appear under a conversation that never asked
// for a dialog.
void WorkspaceController::note_no_folder_dialog(std::string_view conversation_id) {
    if (!still_choosing_folder(conversation_id))
        return;
    folder_error_ = i18n::tr(i18n::current_language(),
                             "No folder dialog could be opened. Type the folder's path above.");
    refresh_pane(false);
}

}  // namespace orilo::app
