// Projects, conversations and working folders.

#include <QTimer>

#include "app/app.h"
#include "i18n/tr.h"
#include "store/text.h"

namespace orilo::app {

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
    set_view(0);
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

void App::set_view(int value) {
    store_.data.settings.view = value == 1 ? View::Kanban : View::Classic;
    save_state();
    window().write_view(value);
}

// Completed with the project and conversation operations.
void App::create_project(std::string_view) {}
void App::delete_project(std::string_view, bool) {}
void App::new_conversation(std::string_view) {}
void App::rename_conversation(std::string_view, std::string_view) {}
void App::restore_conversation(std::string_view) {}
void App::remove_conversation(std::string_view, bool) {}
void App::set_workdir(std::string_view) {}
void App::choose_folder() {}

}  // namespace orilo::app
