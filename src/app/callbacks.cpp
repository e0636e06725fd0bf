// The window's 45 callbacks, installed in the order of the interface table. Each holds a weak
// reference to the controller and does nothing once it is gone.

#include <QClipboard>
#include <QGuiApplication>

#include "app/app.h"
#include "client/web.h"

namespace orilo::app {
namespace {

std::string utf8(const QString& s) {
    return s.toStdString();
}

// Only 1 and 2 are mapped. Every other number, 0 and negative ones included, becomes Ask, so an
// unexpected value from the window ends in Ask rather than in Edits or Auto.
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

// What each callback does, under the callback's name and with its arguments.
struct App::WindowHandlers {
    // Stays valid for the whole call because the lambda that builds the handler holds a shared_ptr
    // to the App while it runs. A handler lives for one callback only, so nothing can be
    // remembered here between calls.
    App& a;

    void create_project(const QString& name) { a.workspace_->create_project(utf8(name)); }
    void toggle_project(const QString& project_id) {
        a.workspace_->toggle_project(utf8(project_id));
    }
    void new_conversation(const QString& project_id) {
        a.workspace_->new_conversation(utf8(project_id));
    }
    void select_conversation(const QString& id) { a.workspace_->select_conversation(utf8(id)); }
    void toggle_archived() { a.workspace_->toggle_archived(); }
    void restore_conversation(const QString& id) { a.workspace_->restore_conversation(utf8(id)); }
    void choose_folder() { a.workspace_->choose_folder(); }
    void set_workdir(const QString& path) { a.workspace_->set_workdir(utf8(path)); }
    void send_message(const QString& text) { a.turns_->send_message(utf8(text)); }
    void stop() { a.turns_->stop_turn(); }
    // The window's number goes through mode_of, unlike the view and permission numbers, which are
    // cast to their enums as they are.
    void set_mode(int mode) { a.workspace_->set_mode(mode_of(mode)); }
    void answer_permission(const QString& request_id, int choice) {
        a.turns_->answer_permission(utf8(request_id),
                                    static_cast<ui::PermissionChoice::Value>(choice));
    }
    // The number is the enum's own value, so the window and ui::View have to agree on the
    // numbering.
    void set_view(int view) { a.workspace_->set_view(static_cast<ui::View::Value>(view)); }
    void set_dark(bool dark) { a.preferences_->set_dark(dark); }
    void set_reduced_motion(bool reduce) { a.preferences_->set_reduced_motion(reduce); }
    void set_language(const QString& code) { a.preferences_->set_language(utf8(code)); }
    void set_kanban_project(const QString& project_id) {
        a.workspace_->set_kanban_project(utf8(project_id));
    }
    void move_card(const QString& id, int column) { a.workspace_->move_card(utf8(id), column); }
    void open_card(const QString& id) { a.workspace_->open_card(utf8(id)); }
    // Archiving and deleting a card are one operation told apart by the flag: false archives, true
    // deletes. The sidebar's archive_conversation and delete_conversation pass the same flags to
    // the same method, so a change there reaches both pairs.
    void archive_card(const QString& id) { a.workspace_->remove_conversation(utf8(id), false); }
    void delete_card(const QString& id) { a.workspace_->remove_conversation(utf8(id), true); }
    void edit_card(const QString& id) { a.workspace_->edit_card(utf8(id)); }
    void start_new_card(const QString& project_id) {
        a.workspace_->start_new_card(utf8(project_id));
    }
    void save_card(const QString& key, const QString& title, const QString& description) {
        a.workspace_->save_card(utf8(key), utf8(title), utf8(description));
    }
    void refresh_board() { a.workspace_->reset_board(); }
    void save_details(const QString& conversation_id, const QString& title,
                      const QString& description) {
        // The popover names the conversation it was opened on: the selection may have moved
        // on since.
        const std::string conversation = utf8(conversation_id);
        // A conversation no longer in the store is skipped, so a popover still open over a removed
        // one saves nothing. save_card above makes no such lookup and passes its key on as it
        // came.
        if (a.store_.find_conversation(conversation))
            a.workspace_->save_card(conversation, utf8(title), utf8(description));
    }
    void sign_in() { a.account_->sign_in(); }
    void cancel_sign_in() { a.account_->cancel_sign_in(); }
    void sign_out() { a.account_->sign_out(); }
    void open_link(const QString& url) {
        const std::string address = utf8(url);
        // Any address that is_web_url refuses is dropped without a word to the user; only the rest
        // reach open_url.
        if (client::is_web_url(address))
            client::open_url(address);
    }
    void kill_job(const QString& job_id) { a.turns_->kill_job(utf8(job_id)); }
    void copy_text(const QString& text) {
        // The clipboard keeps the text for as long as the program runs, as X11 and Wayland
        // expect of the program that owns the selection.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(text, QClipboard::Clipboard);
    }
    void retry_checks() { a.account_->run_checks(); }
    void usage_opened() { a.account_->usage_opened(); }
    void refresh_usage() { a.account_->refresh_usage(); }
    void open_usage_page() { a.account_->open_usage_page(); }
    void set_orilo_binary(const QString& path) { a.preferences_->set_orilo_binary(utf8(path)); }
    void open_site() { a.account_->open_site(); }
    void rename_conversation(const QString& id, const QString& title) {
        a.workspace_->rename_conversation(utf8(id), utf8(title));
    }
    void rename_project(const QString& project_id, const QString& name) {
        a.workspace_->rename_project(utf8(project_id), utf8(name));
    }
    void archive_conversation(const QString& id) {
        a.workspace_->remove_conversation(utf8(id), false);
    }
    void delete_conversation(const QString& id) {
        a.workspace_->remove_conversation(utf8(id), true);
    }
    void delete_project(const QString& project_id, bool delete_conversations) {
        a.workspace_->delete_project(utf8(project_id), delete_conversations);
    }
    void set_keep_terminal_command(bool keep) { a.preferences_->set_keep_terminal_command(keep); }
    void dismiss_path_hint() { a.preferences_->dismiss_path_hint(); }
};

// The App must already be owned by a shared_ptr when this runs. Called from the constructor,
// weak_from_this would give an empty reference and each callback would do nothing, without an
// error.
void App::install_callbacks() {
    ui::MainWindowCallbacks& callbacks = window_.get().callbacks();
    const std::weak_ptr<App> weak = weak_from_this();
// Expanded once per entry of the interface table. `parameters` and `arguments` carry their own
// parentheses: an entry create_project with (const QString& name) and (name) installs a lambda
// taking that QString, which calls WindowHandlers{*app}.create_project(name). The shared_ptr from
// lock() keeps the App alive until the handler returns. An entry without a method of the same name
// in WindowHandlers does not compile, and #name records each name in installed_callbacks_ right
// after its installation.
#define ORILO_CONNECT_CALLBACK(name, parameters, arguments) \
    callbacks.name.install([weak] parameters {              \
        if (const std::shared_ptr<App> app = weak.lock())   \
            WindowHandlers{*app}.name arguments;            \
    });                                                     \
    installed_callbacks_.emplace_back(#name);
    // A new callback needs its table entry and its handler above, and no line here.
    ORILO_MAIN_WINDOW_CALLBACKS(ORILO_CONNECT_CALLBACK)
#undef ORILO_CONNECT_CALLBACK
}

}  // namespace orilo::app
