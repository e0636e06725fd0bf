// Rebuilding the sidebar, the conversation pane and the board from the store, and the card
// operations of the board.

#include <QString>

#include "app/workspace_controller.h"
#include "i18n/tr.h"
#include "store/clock.h"
#include "store/paths.h"
#include "view/board_rows.h"
#include "view/display_names.h"
#include "view/recent_folder_row.h"
#include "view/sidebar_rows.h"

namespace orilo::app {

// Bundles the id sets that the sidebar and the board both take, so a conversation carries the same
// marks in both. The values are matched by position, so their order must follow view::RowMarks.
view::RowMarks WorkspaceController::marks() const {
    return {fresh_ids_, leaving_ids_, running_ids_, just_moved_ids_};
}

void WorkspaceController::refresh_lists() {
    refresh_sidebar();
    refresh_pane(true);
    refresh_board();
}

void WorkspaceController::refresh_sidebar() {
    std::vector<view::ConversationRow> rows =
        view::sidebar_rows(store_.data, marks(), i18n::current_language());
    ui::MainWindow& main_window = window_.get();
    main_window.write_has_projects(!store_.data.projects.empty());
    // The key function tells which new row stands for which row already in the kept model.
    view::sync_model(conversations_, std::move(rows), view::conversation_row_key);
}

// Shows the selected conversation, or clears the pane if none is selected or its id is no longer
// in the store. With refill false, the items and the composer text are left alone; move_card()
// uses that because a change of column alters neither.
void WorkspaceController::refresh_pane(bool refill) {
    ui::MainWindow& main_window = window_.get();
    const std::optional<std::string>& selected = store_.data.settings.selected_conversation;
    const Conversation* found = selected ? store_.find_conversation(*selected) : nullptr;
    if (!found) {
        // Forgetting the conversation here makes a later selection of the same one count as new,
        // so its draft is put into the composer again.
        composer_conversation_.reset();
        main_window.write_selected_id(QString());
        items_conversation_.reset();
        items_top_ = 0;
        items_.reset({});
        return;
    }
    // A copy rather than the pointer, so the rest of the method does not depend on the store
    // staying unchanged while the transcript is fetched and the slots of pane_refreshed run.
    const Conversation conversation = *found;
    transcripts_.transcript(conversation.id);
    const bool running = running_ids_.contains(conversation.id);

    main_window.write_selected_id(qstr(conversation.id));
    main_window.write_selected_title(
        qstr(view::conversation_display_title(conversation.title, i18n::current_language())));
    main_window.write_selected_description(qstr(conversation.description));
    main_window.write_selected_workdir(
        qstr(conversation.workdir ? display_path(*conversation.workdir) : std::string()));
    main_window.write_selected_has_workdir(conversation.workdir.has_value());
    main_window.write_selected_column(static_cast<int>(conversation.column));
    main_window.write_selected_mode(static_cast<int>(conversation.mode));
    main_window.write_selected_running(running);

    // Comes after the selected_* values are written, so a directly connected slot sees the new
    // selection; the items are not refilled yet.
    emit pane_refreshed();
    main_window.write_workdir_error(qstr(folder_error_));
    main_window.write_recent_folders(
        recent_folder_model(view::recent_folder_rows(store_.recent_workdirs(4))));

    if (!refill)
        return;
    fill_items(conversation.id, running);

    // Without a working folder the conversation is not recorded as the composer's, so its draft is
    // still filled in by the first refill after a folder is set.
    if (!conversation.workdir)
        return;
    // The composer is filled once per conversation, since a later refill would overwrite what the
    // user has typed. Callers that want the text set again reset composer_conversation_ first, as
    // save_card() does.
    if (composer_conversation_ == conversation.id)
        return;
    composer_conversation_ = conversation.id;
    const std::optional<std::string> draft =
        initial_draft(conversation, transcripts_.transcript(conversation.id).items);
    main_window.invoke_set_composer_text(qstr(draft.value_or(std::string())));
}

// A single board_rows() result feeds the cards, lanes, counts and filter, so they describe the
// same state of the store.
void WorkspaceController::refresh_board() {
    view::BoardRows rows =
        view::board_rows(store_.data, board_editor_, marks(), i18n::current_language());
    ui::MainWindow& main_window = window_.get();
    // Cards and lanes are moved out of rows here; the lines below may read only its other members.
    view::sync_model(cards_, std::move(rows.cards), view::card_row_key);
    view::sync_model(lanes_, std::move(rows.lanes), view::lane_row_key);
    main_window.write_board_content_height(rows.height);
    main_window.write_column_heights(int_model(rows.column_counts));
    main_window.write_board_all_projects(rows.all_projects);
    main_window.write_board_filter_name(qstr(rows.filter_name));
    main_window.write_board_filter_id(qstr(rows.filter_id));
    main_window.write_project_filter(project_filter_model(rows.project_filter));
}

void WorkspaceController::reset_board() {
    board_editor_ = BoardEditor{};
    refresh_board();
}

// An empty project id stands for the general project. An editor that was open is replaced without
// saving its text.
void WorkspaceController::start_new_card(std::string_view project_id) {
    board_editor_ = BoardEditor::new_card(project_id.empty() ? std::string(kGeneralProjectId)
                                                             : std::string(project_id));
    refresh_board();
}

// An unknown id changes nothing, so an editor that is already open stays open.
void WorkspaceController::edit_card(std::string_view id) {
    if (!store_.find_conversation(id))
        return;
    board_editor_ = BoardEditor::editing(std::string(id));
    refresh_board();
}

void WorkspaceController::move_card(std::string_view id, int column) {
    if (column < 0 || column > 3)
        return;
    const auto target = static_cast<Column>(column);
    Conversation* conversation = store_.find_conversation(id);
    // Nothing changes in the store here, so updated_at keeps its value and nothing is saved. The
    // board is still refreshed, to show the card where the store has it.
    if (!conversation || conversation->column == target) {
        refresh_board();
        return;
    }
    conversation->column = target;
    conversation->updated_at = clock_();
    const bool selected = store_.data.settings.selected_conversation == id;
    transcripts_.save_state();
    refresh_sidebar();
    if (selected)
        refresh_pane(false);
    refresh_board();
}

// The composer's conversation is reset before the selection, so a refill sets the draft even if
// this card was the last one shown there.
void WorkspaceController::open_card(std::string_view id) {
    board_editor_ = BoardEditor{};
    composer_conversation_.reset();
    select_conversation(id);
    refresh_board();
}

void WorkspaceController::save_card(std::string_view key, std::string_view title,
                                    std::string_view description) {
    const std::string canonical = canonical_title(title);
    if (key == kNewCardId) {
        // The first successful save closes the editor, so a repeated save of the same new card
        // stops here instead of creating a second one.
        if (board_editor_.kind != BoardEditor::Kind::NewCard)
            return;
        // For a new card, board_editor_.id holds the project it goes into, not a card id. If
        // creation fails, the editor stays open.
        const std::optional<std::string> created =
            store_.create_card(board_editor_.id, canonical, description);
        if (!created)
            return;
        mark_fresh(*created);
        board_editor_ = BoardEditor{};
    } else {
        if (!store_.update_card(key, canonical, description))
            return;
        // Closes the editor only if it is on this very card: saving card A must not close an
        // editor open on card B.
        if (board_editor_.kind == BoardEditor::Kind::Editing && board_editor_.id == key)
            board_editor_ = BoardEditor{};
    }
    transcripts_.save_state();
    refresh_sidebar();
    refresh_board();
    // The pane shows the title and description too. Resetting the composer's conversation makes
    // the refill work out the draft again from the changed card.
    if (key != kNewCardId && store_.data.settings.selected_conversation == key) {
        composer_conversation_.reset();
        refresh_pane(true);
    }
}

// An empty id is stored as nullopt, meaning that no single project is chosen.
void WorkspaceController::set_kanban_project(std::string_view id) {
    board_editor_ = BoardEditor{};
    store_.data.settings.kanban_project =
        id.empty() ? std::nullopt : std::optional<std::string>(std::string(id));
    transcripts_.save_state();
    refresh_board();
}

}  // namespace orilo::app
