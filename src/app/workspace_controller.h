#pragma once

// The workspace: projects, conversations and their working folders, the board with its card
// editor, and the rows of the sidebar, the conversation pane and the board.

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/answer_converter.h"
#include "app/main_thread_poster.h"
#include "app/once_per_frame.h"
#include "app/row_variants.h"
#include "app/transcripts.h"
#include "app/window_ref.h"
#include "conversation/transcript_updates.h"
#include "runtime/result.h"
#include "store/clock.h"
#include "store/kanban_layout.h"
#include "store/store.h"
#include "store/transcript.h"
#include "ui/kept_row_model.h"
#include "ui/screen_enums.h"
#include "view/id_set.h"
#include "view/item_row.h"

namespace orilo {
class WorkerRuntime;
}  // namespace orilo

namespace orilo::app {

class WorkspaceController : public QObject {
    Q_OBJECT

  public:
    struct Limits {
        // Rows fade out for this long before they are archived or deleted.
        std::chrono::milliseconds leaving_fade{260};
        // A new project, conversation or card is marked for this long.
        std::chrono::milliseconds fresh_for{900};
    };
    // store, transcripts and the sets outlive this controller. running_ids: the conversations
    // whose turn runs; just_moved_ids: the cards a finished turn just moved. clock: when a
    // conversation changed, and the messages' times.
    WorkspaceController(ui::MainWindow& window, WorkerRuntime& runtime, QtMainThreadPoster poster,
                        Store& store, Transcripts& transcripts, const view::IdSet& running_ids,
                        const view::IdSet& just_moved_ids, Clock clock, Limits limits);
    WorkspaceController(const WorkspaceController&) = delete;
    WorkspaceController& operator=(const WorkspaceController&) = delete;

    // Projects and conversations.
    void create_project(std::string_view name);
    void toggle_project(std::string_view id);
    void rename_project(std::string_view id, std::string_view name);
    void delete_project(std::string_view id, bool delete_conversations);
    void toggle_archived();
    void new_conversation(std::string_view project_id);
    void rename_conversation(std::string_view id, std::string_view title);
    void select_conversation(std::string_view id);
    void restore_conversation(std::string_view id);
    void remove_conversation(std::string_view id, bool delete_it);
    void set_mode(Mode mode);
    void set_view(ui::View::Value value);
    // A title equal to the translated default is stored as the English default.
    static std::string canonical_title(std::string_view title);

    // Working folders.
    void set_workdir(std::string_view text);
    void choose_folder();
    // The folder dialog's answer, taken exactly as picked: set only while that conversation is
    // still selected and still has no folder.
    void apply_chosen_folder(std::string_view conversation_id, std::string_view folder);
    // No folder dialog could be shown: the note below the folder input says so, on the same
    // terms as an answer.
    void note_no_folder_dialog(std::string_view conversation_id);

    // The board and its card editor.
    void start_new_card(std::string_view project_id);
    void edit_card(std::string_view id);
    void move_card(std::string_view id, int column);
    void open_card(std::string_view id);
    void save_card(std::string_view key, std::string_view title, std::string_view description);
    void set_kanban_project(std::string_view id);
    // Closes the card editor and builds the board again.
    void reset_board();
    const BoardEditor& board_editor() const { return board_editor_; }
    const view::IdSet& fresh_ids() const { return fresh_ids_; }

    // Rows of the sidebar, the pane and the board.
    void refresh_sidebar();
    void refresh_pane(bool refill);
    void refresh_board();
    // All three, the pane's messages refilled.
    void refresh_lists();
    // Follows one transcript change of a conversation in its rows, while an answer streams.
    void sync_items(std::string_view id, conversation::ItemChange change);
    // The last message row of the selected conversation `id` shows as no longer streaming.
    void settle_last_item(std::string_view id);
    // Runs job once the window has drawn the message rows as the changes so far leave them:
    // after the frame that follows the scroll to their end, when one is waiting.
    void after_rows_drawn(std::function<void()> job);

    // Runs the archives and deletes still waiting for their rows to fade.
    void finish_fading();
    // At exit: the answers still converted on a worker are left, so it is free to end.
    void stop_converting() { converter_.stop(); }

  signals:
    // A conversation is archived or deleted: its agent session is to end first.
    void conversation_leaving(std::string_view id);
    // The pane shows the selected conversation anew.
    void pane_refreshed();

  private:
    void mark_fresh(std::string_view id);
    // A resolved working folder: stored for the selected conversation, or its error shown.
    void use_workdir(const Result<std::string, std::string>& resolved);
    bool still_choosing_folder(std::string_view conversation_id) const;
    // The steps of a delete or archive once its rows have faded out.
    void finish_delete_project(const std::string& id, bool delete_conversations);
    void finish_remove_conversation(const std::string& id, bool delete_it);
    // Runs the work once the rows have faded, or when the program closes before that: a
    // delete the user confirmed must not come back at the next start.
    void after_fade(std::function<void(WorkspaceController&)> work);
    // Refills the message rows of the selected conversation from its transcript.
    void fill_items(const std::string& id, bool running);
    // Sets the row of the streaming item whose update waits for the next frame.
    void set_streamed_row();
    // The row of items[index] of the selected conversation; an answer whose blocks are still
    // converted on a worker is noted, to be set again when they are.
    view::ItemRow row_at(const std::vector<Item>& items, std::size_t index, bool streaming,
                         TimeStamp now);
    void set_converted_rows();
    void set_converted_rows_soon();
    void add_rows_above();
    void add_rows_above_soon();
    void give_back_memory_soon();
    // Whether the transcript's item has its row yet, and which row it is.
    bool has_row(std::size_t item) const {
        return item >= items_top_ && item - items_top_ < items_.size();
    }
    std::size_t row_of(std::size_t item) const { return item - items_top_; }
    void scroll_items_soon();
    view::RowMarks marks() const;

    WindowRef window_;
    WorkerRuntime& runtime_;
    QtMainThreadPoster poster_;
    Store& store_;
    Transcripts& transcripts_;
    const view::IdSet& running_ids_;
    const view::IdSet& just_moved_ids_;
    Clock clock_;
    Limits limits_;
    AnswerConverter converter_;
    // The items whose rows show only the first part of their answer: still converted, or cut
    // short (true) though converted.
    std::map<std::size_t, bool> converting_rows_;
    std::uint64_t converted_generation_ = 0;  // the converter's, when they were last set
    bool converted_rows_pending_ = false;
    ui::KeptRowModel<view::ItemRow> items_;
    // The items above the first row, whose rows are still to be built.
    std::size_t items_top_ = 0;
    bool rows_above_pending_ = false;
    // A streaming item's updates reach its row once per frame: the row index waiting.
    std::optional<std::size_t> streamed_row_;
    OncePerFrame streamed_rows_{[this] { set_streamed_row(); }};
    bool scroll_pending_ = false;
    std::vector<std::function<void()>> after_scroll_;  // for the frame after the scroll
    ui::KeptRowModel<view::CardRow> cards_;
    ui::KeptRowModel<view::ConversationRow> conversations_;
    ui::KeptRowModel<view::LaneRow> lanes_;

    // Interface state; none of it is stored.
    BoardEditor board_editor_;
    std::string folder_error_;
    std::optional<std::string> composer_conversation_;
    // The conversation whose messages items_ holds: its rows are kept while it stays.
    std::optional<std::string> items_conversation_;
    view::IdSet fresh_ids_;
    view::IdSet leaving_ids_;
    // What waits for its rows to fade, in the order it was asked for.
    std::map<std::uint64_t, std::function<void(WorkspaceController&)>> fading_work_;
    std::uint64_t next_fading_work_ = 0;
};

}  // namespace orilo::app
