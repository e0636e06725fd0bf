#pragma once

#include <QString>

#include "ui/callback.h"

// Every callback through which the screens reach the core, once, in the order of the interface
// table: X(name, (parameters), (arguments)). MainWindow's invokable functions, the handler
// slots below with their names, and the controller's connections are all made from it.
#define ORILO_MAIN_WINDOW_CALLBACKS(X)                                                      \
    X(create_project, (const QString& name), (name))                                        \
    X(toggle_project, (const QString& project_id), (project_id))                            \
    X(new_conversation, (const QString& project_id), (project_id))                          \
    X(select_conversation, (const QString& id), (id))                                       \
    X(toggle_archived, (), ())                                                              \
    X(restore_conversation, (const QString& id), (id))                                      \
    X(choose_folder, (), ())                                                                \
    X(set_workdir, (const QString& path), (path))                                           \
    X(send_message, (const QString& text), (text))                                          \
    X(stop, (), ())                                                                         \
    X(set_mode, (int mode), (mode))                                                         \
    X(answer_permission, (const QString& request_id, int choice), (request_id, choice))     \
    X(set_view, (int view), (view))                                                         \
    X(set_dark, (bool dark), (dark))                                                        \
    X(set_reduced_motion, (bool reduce), (reduce))                                          \
    X(set_language, (const QString& code), (code))                                          \
    X(set_kanban_project, (const QString& project_id), (project_id))                        \
    X(move_card, (const QString& id, int column), (id, column))                             \
    X(open_card, (const QString& id), (id))                                                 \
    X(archive_card, (const QString& id), (id))                                              \
    X(delete_card, (const QString& id), (id))                                               \
    X(edit_card, (const QString& id), (id))                                                 \
    X(start_new_card, (const QString& project_id), (project_id))                            \
    X(save_card, (const QString& key, const QString& title, const QString& description),    \
      (key, title, description))                                                            \
    X(refresh_board, (), ())                                                                \
    X(save_details,                                                                         \
      (const QString& conversation_id, const QString& title, const QString& description),   \
      (conversation_id, title, description))                                                \
    X(sign_in, (), ())                                                                      \
    X(cancel_sign_in, (), ())                                                               \
    X(sign_out, (), ())                                                                     \
    X(open_link, (const QString& url), (url))                                               \
    X(kill_job, (const QString& job_id), (job_id))                                          \
    X(copy_text, (const QString& text), (text))                                             \
    X(retry_checks, (), ())                                                                 \
    X(usage_opened, (), ())                                                                 \
    X(refresh_usage, (), ())                                                                \
    X(open_usage_page, (), ())                                                              \
    X(set_orilo_binary, (const QString& path), (path))                                      \
    X(open_site, (), ())                                                                    \
    X(rename_conversation, (const QString& id, const QString& title), (id, title))          \
    X(rename_project, (const QString& project_id, const QString& name), (project_id, name)) \
    X(archive_conversation, (const QString& id), (id))                                      \
    X(delete_conversation, (const QString& id), (id))                                       \
    X(delete_project, (const QString& project_id, bool delete_conversations),               \
      (project_id, delete_conversations))                                                   \
    X(set_keep_terminal_command, (bool keep), (keep))                                       \
    X(dismiss_path_hint, (), ())

namespace orilo::ui {

// The handler slot of a callback whose parameters are those of Signature.
template <typename Signature>
struct CallbackFor;
template <typename... Args>
struct CallbackFor<void(Args...)> {
    using type = Callback<Args...>;
};

#define ORILO_CALLBACK_SLOT(name, parameters, arguments) CallbackFor<void parameters>::type name;
#define ORILO_VISIT_CALLBACK(name, parameters, arguments) visit(#name, name);

struct MainWindowCallbacks {
    ORILO_MAIN_WINDOW_CALLBACKS(ORILO_CALLBACK_SLOT)

    // Calls visit(name, callback) for every callback, in table order.
    template <typename Visitor>
    void visit(Visitor&& visit) {
        ORILO_MAIN_WINDOW_CALLBACKS(ORILO_VISIT_CALLBACK)
    }
};

#undef ORILO_CALLBACK_SLOT
#undef ORILO_VISIT_CALLBACK

}  // namespace orilo::ui
