// Projects, conversations and working folders.

#include <QTimer>

#include "app/app.h"
#include "app/folder_dialog.h"
#include "app/workdir_input.h"
#include "i18n/tr.h"
#include "store/clock.h"
#include "store/data_dir.h"
#include "store/text.h"

namespace orilo::app {

namespace {
// Rows fade out for this long before they are archived or deleted.
constexpr int kLeavingFadeMs = 260;
}  // namespace

std::string App::canonical_title(std::string_view title) {
    if (text::trim(title) == i18n::tr(i18n::current_language(), "New conversation"))
        return "New conversation";
    return std::string(title);
}

void App::select_conversation(std::string_view id) {
    const std::optional<std::string>& selected = store_.data.settings.selected_conversation;
    if (!selected || *selected != id)
        composer_conversation_.reset();
    store_.data.settings.selected_conversation = std::string(id);
    folder_error_.clear();
    save_state();
    set_view(ui::View::Classic);
    refresh_sidebar();
    refresh_pane(true);
    window().invoke_focus_composer();
}

void App::mark_fresh(std::string_view id) {
    fresh_ids_.insert(std::string(id));
    QTimer::singleShot(900, [id = std::string(id)] {
        with_app([&](App& app) {
            app.fresh_ids_.erase(id);
            app.refresh_sidebar();
            app.refresh_board();
        });
    });
}

void App::set_mode(Mode mode) {
    const std::optional<std::string> selected = store_.data.settings.selected_conversation;
    if (!selected)
        return;
    if (Conversation* conversation = store_.find_conversation(*selected))
        conversation->mode = mode;
    save_state();
    window().write_selected_mode(static_cast<int>(mode));
}

void App::set_view(ui::View::Value value) {
    store_.data.settings.view = value == ui::View::Kanban ? View::Kanban : View::Classic;
    save_state();
    window().write_view(value);
}

void App::create_project(std::string_view name) {
    const std::string id = store_.create_project(name);
    mark_fresh(id);
    save_state();
    refresh_sidebar();
    refresh_board();
}

void App::delete_project(std::string_view id, bool delete_conversations) {
    // A second delete while the first one's rows fade (a double click) would act on a project
    // that the first one has already taken away.
    if (id == kGeneralProjectId || !store_.find_project(id) || leaving_ids_.contains(id))
        return;
    leaving_ids_.insert(std::string(id));
    if (delete_conversations) {
        for (const Conversation& conversation : store_.data.conversations) {
            if (conversation.project_id == id)
                leaving_ids_.insert(conversation.id);
        }
    }
    refresh_sidebar();
    refresh_board();
    after_fade([id = std::string(id), delete_conversations](App& app) {
        app.finish_delete_project(id, delete_conversations);
    });
}

void App::finish_delete_project(const std::string& id, bool delete_conversations) {
    // Sessions end and transcripts are closed before the store deletes their files.
    if (delete_conversations && id != kGeneralProjectId && store_.find_project(id)) {
        std::vector<std::string> doomed;
        for (const Conversation& conversation : store_.data.conversations) {
            if (conversation.project_id == id)
                doomed.push_back(conversation.id);
        }
        for (const std::string& conversation : doomed) {
            stop_session(conversation);
            close_transcript(conversation);
        }
    }
    const std::optional<std::vector<std::string>> deleted =
        store_.delete_project(id, delete_conversations);
    leaving_ids_.erase(id);
    for (const std::string& conversation : deleted.value_or(std::vector<std::string>{})) {
        leaving_ids_.erase(conversation);
        forget_transcript(conversation);
    }
    save_state();
    refresh_sidebar();
    refresh_pane(true);
    refresh_board();
}

void App::new_conversation(std::string_view project_id) {
    const std::string id = store_.create_conversation(project_id, "New conversation", "", false);
    // The project it was filed under (General for an unknown id) opens, so the selected row
    // shows in the sidebar.
    if (Project* project = store_.find_project(store_.find_conversation(id)->project_id))
        project->expanded = true;
    folder_error_.clear();
    mark_fresh(id);
    save_state();
    select_conversation(id);
    refresh_board();
}

void App::rename_conversation(std::string_view id, std::string_view title) {
    if (!store_.rename_conversation(id, canonical_title(title)))
        return;
    save_state();
    refresh_sidebar();
    refresh_board();
    if (store_.data.settings.selected_conversation == id)
        refresh_pane(false);
}

void App::restore_conversation(std::string_view id) {
    if (Conversation* conversation = store_.find_conversation(id))
        conversation->archived = false;
    save_state();
    refresh_sidebar();
    refresh_pane(true);
    refresh_board();
}

void App::remove_conversation(std::string_view id, bool delete_it) {
    leaving_ids_.insert(std::string(id));
    refresh_board();
    refresh_sidebar();
    after_fade([id = std::string(id), delete_it](App& app) {
        app.finish_remove_conversation(id, delete_it);
    });
}

void App::after_fade(std::function<void(App&)> work) {
    const std::uint64_t key = next_fading_work_++;
    fading_work_.emplace(key, std::move(work));
    QTimer::singleShot(kLeavingFadeMs, [key] {
        with_app([key](App& app) {
            const auto found = app.fading_work_.find(key);
            if (found == app.fading_work_.end())
                return;
            const std::function<void(App&)> due = std::move(found->second);
            app.fading_work_.erase(found);
            due(app);
        });
    });
}

void App::finish_fading() {
    while (!fading_work_.empty()) {
        const auto first = fading_work_.begin();
        const std::function<void(App&)> work = std::move(first->second);
        fading_work_.erase(first);
        work(*this);
    }
}

void App::finish_remove_conversation(const std::string& id, bool delete_it) {
    stop_session(id);
    leaving_ids_.erase(id);
    close_transcript(id);
    if (delete_it) {
        store_.delete_conversation(id);
        forget_transcript(id);
    } else if (Conversation* conversation = store_.find_conversation(id)) {
        conversation->archived = true;
    }
    save_state();
    refresh_sidebar();
    refresh_pane(true);
    refresh_board();
}

void App::set_workdir(std::string_view text) {
    if (const std::optional<Result<std::string, std::string>> resolved =
            resolve_workdir_input(text))
        use_workdir(*resolved);
}

void App::use_workdir(const Result<std::string, std::string>& resolved) {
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
        conversation->updated_at = unix_ms_now();
    }
    folder_error_.clear();
    save_state();
    refresh_pane(true);
    refresh_board();
    window().invoke_focus_composer();
}

void App::choose_folder() {
    const std::vector<std::string> recent = store_.recent_workdirs(1);
    FolderRequest request;
    request.conversation_id = store_.data.settings.selected_conversation.value_or(std::string());
    request.title = i18n::tr(i18n::current_language(), "Choose a working folder");
    request.start_folder = recent.empty() ? home_dir_or_dot().string() : recent.front();
    open_folder_dialog(
        std::move(request), runtime_, post_to_main(),
        [](std::string id, std::string folder) {
            with_app([&](App& app) { app.apply_chosen_folder(id, folder); });
        },
        [](std::string id) { with_app([&](App& app) { app.note_no_folder_dialog(id); }); });
}

bool App::still_choosing_folder(std::string_view conversation_id) const {
    // The dialog may have stayed open while the user went to another conversation.
    if (conversation_id.empty() || store_.data.settings.selected_conversation != conversation_id)
        return false;
    const Conversation* conversation = store_.find_conversation(conversation_id);
    return conversation && !conversation->workdir;
}

void App::apply_chosen_folder(std::string_view conversation_id, std::string_view folder) {
    if (still_choosing_folder(conversation_id))
        use_workdir(resolve_chosen_folder(folder));
}

void App::note_no_folder_dialog(std::string_view conversation_id) {
    if (!still_choosing_folder(conversation_id))
        return;
    folder_error_ = i18n::tr(i18n::current_language(),
                             "No folder dialog could be opened. Type the folder's path above.");
    refresh_pane(false);
}

}  // namespace orilo::app
