#pragma once

#include <QString>

#include "ui/callback.h"

namespace orilo::ui {

// The 45 callbacks through which the screens reach the core, in the order of the interface table.
struct MainWindowCallbacks {
    Callback<QString> send_message;
    Callback<> stop;
    Callback<int> set_mode;
    Callback<QString, QString, QString> save_details;
    Callback<QString, int> answer_permission;
    Callback<QString> kill_job;
    Callback<QString> copy_text;
    Callback<QString> open_link;
    Callback<QString> select_conversation;
    Callback<QString> new_conversation;
    Callback<QString> create_project;
    Callback<QString> toggle_project;
    Callback<> toggle_archived;
    Callback<QString> restore_conversation;
    Callback<QString> archive_conversation;
    Callback<QString> delete_conversation;
    Callback<QString, QString> rename_conversation;
    Callback<QString, QString> rename_project;
    Callback<QString, bool> delete_project;
    Callback<int> set_view;
    Callback<> usage_opened;
    Callback<> refresh_usage;
    Callback<> open_usage_page;
    Callback<> choose_folder;
    Callback<QString> set_workdir;
    Callback<> refresh_board;
    Callback<QString> set_kanban_project;
    Callback<QString, int> move_card;
    Callback<QString> open_card;
    Callback<QString> edit_card;
    Callback<QString> start_new_card;
    Callback<QString, QString, QString> save_card;
    Callback<QString> archive_card;
    Callback<QString> delete_card;
    Callback<> sign_in;
    Callback<> cancel_sign_in;
    Callback<> retry_checks;
    Callback<> sign_out;
    Callback<> open_site;
    Callback<bool> set_dark;
    Callback<bool> set_reduced_motion;
    Callback<QString> set_language;
    Callback<QString> set_orilo_binary;
    Callback<bool> set_keep_terminal_command;
    Callback<> dismiss_path_hint;

    // Calls visit(name, callback) for every callback, in table order.
    template <typename Visitor>
    void visit(Visitor&& visit) {
        visit("send_message", send_message);
        visit("stop", stop);
        visit("set_mode", set_mode);
        visit("save_details", save_details);
        visit("answer_permission", answer_permission);
        visit("kill_job", kill_job);
        visit("copy_text", copy_text);
        visit("open_link", open_link);
        visit("select_conversation", select_conversation);
        visit("new_conversation", new_conversation);
        visit("create_project", create_project);
        visit("toggle_project", toggle_project);
        visit("toggle_archived", toggle_archived);
        visit("restore_conversation", restore_conversation);
        visit("archive_conversation", archive_conversation);
        visit("delete_conversation", delete_conversation);
        visit("rename_conversation", rename_conversation);
        visit("rename_project", rename_project);
        visit("delete_project", delete_project);
        visit("set_view", set_view);
        visit("usage_opened", usage_opened);
        visit("refresh_usage", refresh_usage);
        visit("open_usage_page", open_usage_page);
        visit("choose_folder", choose_folder);
        visit("set_workdir", set_workdir);
        visit("refresh_board", refresh_board);
        visit("set_kanban_project", set_kanban_project);
        visit("move_card", move_card);
        visit("open_card", open_card);
        visit("edit_card", edit_card);
        visit("start_new_card", start_new_card);
        visit("save_card", save_card);
        visit("archive_card", archive_card);
        visit("delete_card", delete_card);
        visit("sign_in", sign_in);
        visit("cancel_sign_in", cancel_sign_in);
        visit("retry_checks", retry_checks);
        visit("sign_out", sign_out);
        visit("open_site", open_site);
        visit("set_dark", set_dark);
        visit("set_reduced_motion", set_reduced_motion);
        visit("set_language", set_language);
        visit("set_orilo_binary", set_orilo_binary);
        visit("set_keep_terminal_command", set_keep_terminal_command);
        visit("dismiss_path_hint", dismiss_path_hint);
    }
};

}  // namespace orilo::ui
