.pragma library

// Shared set-up of the main window tests: every property of the interface
// and of WindowState back at its start value, a signed-in account unless a
// test says otherwise, and no animation.
function reset(main_window, window_state, recorder) {
    const strings = ["account_email", "account_initial", "account_plan", "account_message", "account_error", "sign_in_url", "selected_id", "selected_title", "selected_description", "selected_workdir", "workdir_error", "board_filter_id", "board_filter_name", "usage_message", "usage_peak_message", "usage_input_tokens", "usage_cached_tokens", "usage_output_tokens", "usage_total_tokens", "usage_updated_text", "path_hint_title", "path_hint_text", "path_hint_command"];
    for (const name of strings)
        main_window[name] = "";
    main_window.view = 0;
    main_window.account_state = 4;
    main_window.selected_has_workdir = false;
    main_window.path_hint_visible = false;
    main_window.usage_available = false;
    main_window.theme.dark = true;
    main_window.theme.reduced_motion = true;
    window_state.adding_project = false;
    recorder.clear();
}

// A row model for `conversations` with rows of the given kinds and heights.
function rows(kinds) {
    return kinds.map((kind, i) => ({
                id: "c" + i,
                kind: kind,
                title: "Row " + i
            }));
}
