// The conversation pane's message rows: refilled from the transcript, or followed change by
// change while an answer streams in.

#include <QTimer>

#include "app/workspace_controller.h"
#include "view/item_row.h"

namespace orilo::app {

void WorkspaceController::fill_items(const std::string& id, bool running) {
    streamed_row_.reset();
    streamed_rows_.cancel();
    const std::vector<Item>& items = links_.transcript(id).items;
    const TimeStamp now = clock_();
    std::vector<view::ItemRow> rows;
    rows.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        rows.push_back(view::item_row(items[i], running && i + 1 == items.size(), now));
    // While the pane shows the same conversation its rows stay, so the views keep their
    // delegates and their place; another conversation starts from the top.
    if (items_conversation_ == id) {
        view::sync_by_position(items_, std::move(rows));
        return;
    }
    items_conversation_ = id;
    items_.reset(std::move(rows));
}

void WorkspaceController::settle_last_item(std::string_view id) {
    if (store_.data.settings.selected_conversation != id)
        return;
    const std::vector<Item>& items = links_.transcript(id).items;
    if (!items.empty() && items.size() - 1 < items_.size())
        items_.set(items.size() - 1, view::item_row(items.back(), false, clock_()));
}

// One scroll to the end for the changes of a frame, 16 ms after the first.
void WorkspaceController::scroll_items_soon() {
    if (scroll_pending_)
        return;
    scroll_pending_ = true;
    QTimer::singleShot(16, [with_self = links_.with_self] {
        with_self([](WorkspaceController& app) {
            app.scroll_pending_ = false;
            if (app.window_.alive())
                app.window_.get().invoke_scroll_to_bottom();
        });
    });
}

void WorkspaceController::set_streamed_row() {
    if (!streamed_row_)
        return;
    const std::size_t index = *streamed_row_;
    streamed_row_.reset();
    const std::optional<std::string>& selected = store_.data.settings.selected_conversation;
    if (!selected)
        return;
    const Transcript* open = links_.open_transcript(*selected);
    if (!open || index >= open->items.size() || index >= items_.size())
        return;
    const std::vector<Item>& items = open->items;
    const bool streaming = links_.running_ids().contains(*selected) && index + 1 == items.size();
    items_.set(index, view::item_row(items[index], streaming, clock_()));
    scroll_items_soon();
}

void WorkspaceController::sync_items(std::string_view id, conversation::ItemChange change) {
    if (store_.data.settings.selected_conversation != id)
        return;
    const Transcript* open = links_.open_transcript(id);
    if (!open)
        return;
    const std::vector<Item>& items = open->items;
    const std::size_t index = change.index;
    if (change.kind == conversation::ItemChange::None || index >= items.size())
        return;
    const bool streaming = links_.running_ids().contains(id) && index + 1 == items.size();

    // A streaming item changes with every piece the agent sends: its row is set once per
    // frame. Any other change first sets the row still waiting, so rows change in order.
    if (change.kind == conversation::ItemChange::Changed && streaming &&
        (!streamed_row_ || *streamed_row_ == index)) {
        streamed_row_ = index;
        streamed_rows_.request();
        return;
    }
    const bool covered =
        streamed_row_ &&
        (*streamed_row_ == index ||
         (change.kind != conversation::ItemChange::Changed && *streamed_row_ + 1 == index));
    if (covered) {
        streamed_row_.reset();
        streamed_rows_.cancel();
    } else {
        streamed_rows_.flush();
    }
    scroll_items_soon();
    const TimeStamp now = clock_();

    if (change.kind == conversation::ItemChange::Changed) {
        if (index < items_.size())
            items_.set(index, view::item_row(items[index], streaming, now));
        return;
    }
    if (index > 0 && index - 1 < items_.size())
        items_.set(index - 1, view::item_row(items[index - 1], false, now));
    if (index == items_.size())
        items_.insert(index, {view::item_row(items[index], streaming, now)});
    else if (index < items_.size())
        items_.set(index, view::item_row(items[index], streaming, now));
}

}  // namespace orilo::app
