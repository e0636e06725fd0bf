#pragma once

// MainWindow's state, once: each property is written by the core and read by the screens.
// X(type, name, initial) for a value, X(name) for a list model. MainWindow's properties, their
// getters, writers, change signals and fields are all made from these lists; `view`, which the
// screens also write, is declared on its own.
#define ORILO_MAIN_WINDOW_STATE(X)         \
    X(QString, version, {})                \
    X(int, account_state, {})              \
    X(QString, account_email, {})          \
    X(QString, account_initial, {})        \
    X(QString, account_plan, {})           \
    X(QString, account_message, {})        \
    X(QString, account_error, {})          \
    X(QString, sign_in_url, {})            \
    X(QString, orilo_binary_setting, {})   \
    X(QString, orilo_binary_path, {})      \
    X(QString, orilo_binary_label, {})     \
    X(bool, keep_terminal_command, {true}) \
    X(QString, language_code, {})          \
    X(QString, language_name, {})          \
    X(QString, selected_id, {})            \
    X(QString, selected_title, {})         \
    X(QString, selected_description, {})   \
    X(QString, selected_workdir, {})       \
    X(bool, selected_has_workdir, {})      \
    X(int, selected_column, {})            \
    X(int, selected_mode, {})              \
    X(bool, selected_running, {})          \
    X(QString, workdir_error, {})          \
    X(bool, has_projects, {})              \
    X(double, board_content_height, {})    \
    X(bool, board_all_projects, {})        \
    X(QString, board_filter_id, {})        \
    X(QString, board_filter_name, {})      \
    X(bool, usage_available, {})           \
    X(bool, usage_has_tokens, {})          \
    X(bool, usage_refreshing, {})          \
    X(bool, usage_paused, {})              \
    X(int, usage_month_percent, {})        \
    X(QString, usage_message, {})          \
    X(QString, usage_peak_message, {})     \
    X(QString, usage_input_tokens, {})     \
    X(QString, usage_cached_tokens, {})    \
    X(QString, usage_output_tokens, {})    \
    X(QString, usage_total_tokens, {})     \
    X(QString, usage_updated_text, {})     \
    X(bool, path_hint_visible, {})         \
    X(QString, path_hint_title, {})        \
    X(QString, path_hint_text, {})         \
    X(QString, path_hint_command, {})

#define ORILO_MAIN_WINDOW_MODELS(X) \
    X(items)                        \
    X(cards)                        \
    X(conversations)                \
    X(usage_rows)                   \
    X(lanes)                        \
    X(column_heights)               \
    X(project_filter)               \
    X(recent_folders)               \
    X(running_commands)             \
    X(languages)
