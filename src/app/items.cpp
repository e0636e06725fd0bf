// The conversation pane's message rows: refilled from the transcript, or followed change by
// change while an answer streams in.

#include <malloc.h>

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <utility>

#include "app/once_per_frame.h"
#include "app/workspace_controller.h"
#include "markdown/answer_end.h"
#include "view/item_row.h"

namespace orilo::app {

void WorkspaceController::fill_items(const std::string& id, bool running) {
    // A conversation's last rows are built at once and the rest above them a frame's part at
    // a time: the first frame shows its end without waiting for thousands of rows.
    constexpr std::size_t kFirstRows = 100;
    streamed_row_.reset();
    streamed_rows_.cancel();
    // While the pane shows the same conversation its rows stay, so the views keep their
    // delegates and their place; another conversation starts from the top.
    const bool same = items_conversation_ == id;
    if (!same && items_conversation_) {
        // What was converted for the conversation left goes with it, and the memory it took
        // goes back to the system once its rows are gone from the screens too.
        converter_.forget();
        give_back_memory_soon();
    }
    const std::vector<Item>& items = transcripts_.transcript(id).items;
    const TimeStamp now = clock_();
    converting_rows_.clear();
    const std::size_t top = same ? std::min(items_top_, items.size())
                                 : items.size() - std::min(items.size(), kFirstRows);
    std::vector<view::ItemRow> rows;
    rows.reserve(items.size() - top);
    for (std::size_t i = top; i < items.size(); ++i)
        rows.push_back(row_at(items, i, running && i + 1 == items.size(), now));
    items_top_ = top;
    if (same) {
        view::sync_by_position(items_, std::move(rows));
    } else {
        items_conversation_ = id;
        items_.reset(std::move(rows));
    }
    if (items_top_ > 0)
        add_rows_above_soon();
}

void WorkspaceController::give_back_memory_soon() {
    QTimer::singleShot(1000, [] { ::malloc_trim(0); });
}

void WorkspaceController::add_rows_above_soon() {
    if (rows_above_pending_)
        return;
    rows_above_pending_ = true;
    QTimer::singleShot(16, this, [this] {
        rows_above_pending_ = false;
        add_rows_above();
    });
}

// The next rows above those shown, as many as a part of a frame builds, inserted over them:
// the list keeps showing what it showed.
void WorkspaceController::add_rows_above() {
    constexpr std::chrono::microseconds kPart{4000};
    const std::optional<std::string>& selected = store_.data.settings.selected_conversation;
    if (items_top_ == 0 || !selected || items_conversation_ != *selected)
        return;
    const Transcript* open = transcripts_.open_transcript(*selected);
    if (!open)
        return;
    const std::vector<Item>& items = open->items;
    std::size_t top = std::min(items_top_, items.size());
    items_top_ = top;
    if (top == 0)
        return;
    const TimeStamp now = clock_();
    const auto until = std::chrono::steady_clock::now() + kPart;
    std::vector<view::ItemRow> rows;
    do {
        --top;
        rows.push_back(row_at(items, top, false, now));
    } while (top > 0 && std::chrono::steady_clock::now() < until);
    std::reverse(rows.begin(), rows.end());
    items_top_ = top;
    items_.insert(0, std::move(rows));
    if (items_top_ > 0)
        add_rows_above_soon();
}

void WorkspaceController::settle_last_item(std::string_view id) {
    if (store_.data.settings.selected_conversation != id)
        return;
    const std::vector<Item>& items = transcripts_.transcript(id).items;
    if (!items.empty() && has_row(items.size() - 1))
        items_.set(row_of(items.size() - 1), row_at(items, items.size() - 1, false, clock_()));
}

view::ItemRow WorkspaceController::row_at(const std::vector<Item>& items, std::size_t index,
                                          bool streaming, TimeStamp now) {
    // Each block costs the screens some microseconds when it comes: a row gains at most this
    // many at a time, so an answer of a hundred thousand blocks comes in over some frames.
    constexpr std::size_t kBlocksAtOnce = 4096;
    const bool kept = items_conversation_ &&
                      items_conversation_ == store_.data.settings.selected_conversation &&
                      has_row(index);
    const view::ItemRow* old = kept ? &items_.row(row_of(index)) : nullptr;
    const std::size_t shown = old ? old->blocks.size() : 0;
    // Opened at its end: the blocks above it come in from the bottom up, the end staying.
    const bool at_end = shown > 0 && old->blocks[0].kind == markdown::DisplayBlock::Pending;
    bool whole = true;
    bool ends = false;
    bool cut = false;
    view::ItemRow row = view::item_row(items[index], streaming, now, [&](std::string_view text) {
        AnswerConverter::Blocks converted = converter_.blocks(text);
        whole = converted.whole;
        ends = converted.ends;
        if (ends)
            return std::move(converted.blocks);
        // A conversion waiting behind another shows the row's blocks as they were, while
        // its answer only went on.
        if (!whole && converted.blocks.size() < shown && text.starts_with(old->text))
            return old->blocks;
        if (whole && at_end) {
            const std::size_t same = markdown::same_end(old->blocks, converted.blocks);
            if (same + kBlocksAtOnce >= converted.blocks.size())
                return std::move(converted.blocks);
            cut = ends = true;
            return markdown::whole_end(converted.blocks, same + kBlocksAtOnce, old->blocks[0],
                                       same);
        }
        if (converted.blocks.size() <= shown + kBlocksAtOnce)
            return std::move(converted.blocks);
        cut = true;
        return converted.blocks.first(shown + kBlocksAtOnce);
    });
    // A part of an answer is never shown as if it were all of it: no copy row and no time
    // until the rest is there. Its true end shown is not such a part.
    if (!ends && (!whole || cut))
        row.streaming = true;
    if (whole && !cut)
        converting_rows_.erase(index);
    else
        converting_rows_[index] = cut;
    if (cut)
        set_converted_rows_soon();
    return row;
}

// The rows cut short get their next blocks after a frame.
void WorkspaceController::set_converted_rows_soon() {
    if (converted_rows_pending_)
        return;
    converted_rows_pending_ = true;
    QTimer::singleShot(kFrameInterval, this, [this] {
        converted_rows_pending_ = false;
        set_converted_rows();
    });
}

void WorkspaceController::set_converted_rows() {
    const std::optional<std::string>& selected = store_.data.settings.selected_conversation;
    if (converting_rows_.empty() || !selected || items_conversation_ != *selected)
        return;
    const Transcript* open = transcripts_.open_transcript(*selected);
    if (!open)
        return;
    const std::vector<Item>& items = open->items;
    const bool running = running_ids_.contains(*selected);
    const TimeStamp now = clock_();
    // A row still waiting for the worker is made again only once it has converted more: a
    // row holds its whole text.
    const std::uint64_t generation = converter_.generation();
    const bool converted_more = generation != converted_generation_;
    converted_generation_ = generation;
    bool set = false;
    for (const auto& [index, cut] : std::exchange(converting_rows_, {})) {
        if (index >= items.size() || !has_row(index))
            continue;
        if (!cut && !converted_more) {
            converting_rows_.emplace(index, cut);
            continue;
        }
        items_.set(row_of(index), row_at(items, index, running && index + 1 == items.size(), now));
        set = true;
    }
    if (set)
        scroll_items_soon();
}

// One scroll to the end for the changes of a frame, a frame after the first.
void WorkspaceController::scroll_items_soon() {
    if (scroll_pending_)
        return;
    scroll_pending_ = true;
    QTimer::singleShot(kFrameInterval, this, [this] {
        scroll_pending_ = false;
        if (!window_.alive())
            return;
        window_.get().invoke_scroll_to_bottom();
        for (std::function<void()>& job : std::exchange(after_scroll_, {}))
            window_.get().after_next_frame(std::move(job));
    });
}

void WorkspaceController::after_rows_drawn(std::function<void()> job) {
    // Without a toolkit window nothing is drawn to wait for.
    if (!window_.alive() || !window_.get().has_window())
        job();
    else if (scroll_pending_)
        after_scroll_.push_back(std::move(job));
    else
        window_.get().after_next_frame(std::move(job));
}

void WorkspaceController::set_streamed_row() {
    if (!streamed_row_)
        return;
    const std::size_t index = *streamed_row_;
    streamed_row_.reset();
    const std::optional<std::string>& selected = store_.data.settings.selected_conversation;
    if (!selected)
        return;
    const Transcript* open = transcripts_.open_transcript(*selected);
    if (!open || index >= open->items.size() || !has_row(index))
        return;
    const std::vector<Item>& items = open->items;
    const bool streaming = running_ids_.contains(*selected) && index + 1 == items.size();
    items_.set(row_of(index), row_at(items, index, streaming, clock_()));
    scroll_items_soon();
}

void WorkspaceController::sync_items(std::string_view id, conversation::ItemChange change) {
    if (store_.data.settings.selected_conversation != id)
        return;
    const Transcript* open = transcripts_.open_transcript(id);
    if (!open)
        return;
    const std::vector<Item>& items = open->items;
    const std::size_t index = change.index;
    if (change.kind == conversation::ItemChange::None || index >= items.size())
        return;
    const bool streaming = running_ids_.contains(id) && index + 1 == items.size();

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
        if (has_row(index))
            items_.set(row_of(index), row_at(items, index, streaming, now));
        return;
    }
    // An item added among those still to come above is built with them.
    if (index < items_top_) {
        ++items_top_;
        return;
    }
    if (index > 0 && has_row(index - 1))
        items_.set(row_of(index - 1), row_at(items, index - 1, false, now));
    if (index == items_top_ + items_.size())
        items_.insert(row_of(index), {row_at(items, index, streaming, now)});
    else if (has_row(index))
        items_.set(row_of(index), row_at(items, index, streaming, now));
}

}  // namespace orilo::app
