// The window's 45 callbacks, installed in the order of the interface table. Each holds a weak
// reference to the controller and does nothing once it is gone.

#include "app/app.h"

namespace orilo::app {
namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

Mode mode_of(int value) {
    switch (value) {
        case 1:
            return Mode::Edits;
        case 2:
            return Mode::Auto;
        default:
            return Mode::Ask;
    }
}

}  // namespace

void App::install_callbacks() {
    ui::MainWindowCallbacks& c = window().callbacks();
    std::weak_ptr<App> weak = weak_from_this();

    auto connect = [&]<typename... Args, typename F>(const char* name,
                                                     ui::Callback<Args...>& callback, F handler) {
        callback.install([weak, handler](Args... args) {
            if (std::shared_ptr<App> app = weak.lock())
                handler(*app, args...);
        });
        installed_callbacks_.emplace_back(name);
    };

    connect("create_project", c.create_project,
            [](App& a, const QString& name) { a.create_project(text(name)); });
    connect("toggle_project", c.toggle_project,
            [](App& a, const QString& id) { a.toggle_project(text(id)); });
    connect("new_conversation", c.new_conversation,
            [](App& a, const QString& id) { a.new_conversation(text(id)); });
    connect("select_conversation", c.select_conversation,
            [](App& a, const QString& id) { a.select_conversation(text(id)); });
    connect("toggle_archived", c.toggle_archived, [](App& a) { a.toggle_archived(); });
    connect("restore_conversation", c.restore_conversation,
            [](App& a, const QString& id) { a.restore_conversation(text(id)); });
    connect("choose_folder", c.choose_folder, [](App& a) { a.choose_folder(); });
    connect("set_workdir", c.set_workdir,
            [](App& a, const QString& path) { a.set_workdir(text(path)); });
    connect("send_message", c.send_message,
            [](App& a, const QString& message) { a.send_message(text(message)); });
    connect("stop", c.stop, [](App& a) { a.stop_turn(); });
    connect("set_mode", c.set_mode, [](App& a, int mode) { a.set_mode(mode_of(mode)); });
    connect("answer_permission", c.answer_permission,
            [](App& a, const QString& id, int choice) { a.answer_permission(text(id), choice); });
    connect("set_view", c.set_view, [](App& a, int view) { a.set_view(view); });
    connect("set_dark", c.set_dark, [](App& a, bool dark) { a.set_dark(dark); });
    connect("set_reduced_motion", c.set_reduced_motion,
            [](App& a, bool reduced) { a.set_reduced_motion(reduced); });
    connect("set_language", c.set_language,
            [](App& a, const QString& code) { a.set_language(text(code)); });
    connect("set_kanban_project", c.set_kanban_project,
            [](App& a, const QString& id) { a.set_kanban_project(text(id)); });
    connect("move_card", c.move_card,
            [](App& a, const QString& id, int column) { a.move_card(text(id), column); });
    connect("open_card", c.open_card, [](App& a, const QString& id) { a.open_card(text(id)); });
    connect("archive_card", c.archive_card,
            [](App& a, const QString& id) { a.remove_conversation(text(id), false); });
    connect("delete_card", c.delete_card,
            [](App& a, const QString& id) { a.remove_conversation(text(id), true); });
    connect("edit_card", c.edit_card, [](App& a, const QString& id) { a.edit_card(text(id)); });
    connect("start_new_card", c.start_new_card,
            [](App& a, const QString& id) { a.start_new_card(text(id)); });
    connect("save_card", c.save_card,
            [](App& a, const QString& key, const QString& title, const QString& description) {
                a.save_card(text(key), text(title), text(description));
            });
    connect("refresh_board", c.refresh_board, [](App& a) {
        a.board_editor_ = BoardEditor{};
        a.refresh_board();
    });
    connect("save_details", c.save_details,
            [](App& a, const QString& id, const QString& title, const QString& description) {
                // The popover names the conversation it was opened on: the selection may have
                // moved on since.
                const std::string conversation = text(id);
                if (a.store_.find_conversation(conversation))
                    a.save_card(conversation, text(title), text(description));
            });
    connect("sign_in", c.sign_in, [](App& a) { a.sign_in(); });
    connect("cancel_sign_in", c.cancel_sign_in, [](App& a) { a.cancel_sign_in(); });
    connect("sign_out", c.sign_out, [](App& a) { a.sign_out(); });
    connect("open_link", c.open_link,
            [](App& a, const QString& address) { a.open_link(text(address)); });
    connect("kill_job", c.kill_job, [](App& a, const QString& id) { a.kill_job(text(id)); });
    connect("copy_text", c.copy_text, [](App& a, const QString& copied) { a.copy_text(copied); });
    connect("retry_checks", c.retry_checks, [](App& a) { a.run_checks(); });
    connect("usage_opened", c.usage_opened, [](App& a) { a.usage_opened(); });
    connect("refresh_usage", c.refresh_usage, [](App& a) { a.refresh_usage(); });
    connect("open_usage_page", c.open_usage_page, [](App& a) { a.open_usage_page(); });
    connect("set_orilo_binary", c.set_orilo_binary,
            [](App& a, const QString& path) { a.set_orilo_binary(text(path)); });
    connect("open_site", c.open_site, [](App& a) { a.open_site(); });
    connect("rename_conversation", c.rename_conversation,
            [](App& a, const QString& id, const QString& title) {
                a.rename_conversation(text(id), text(title));
            });
    connect("rename_project", c.rename_project, [](App& a, const QString& id, const QString& name) {
        a.rename_project(text(id), text(name));
    });
    connect("archive_conversation", c.archive_conversation,
            [](App& a, const QString& id) { a.remove_conversation(text(id), false); });
    connect("delete_conversation", c.delete_conversation,
            [](App& a, const QString& id) { a.remove_conversation(text(id), true); });
    connect("delete_project", c.delete_project, [](App& a, const QString& id, bool with_them) {
        a.delete_project(text(id), with_them);
    });
    connect("set_keep_terminal_command", c.set_keep_terminal_command,
            [](App& a, bool keep) { a.set_keep_terminal_command(keep); });
    connect("dismiss_path_hint", c.dismiss_path_hint, [](App& a) { a.dismiss_path_hint(); });
}

}  // namespace orilo::app
