#include "ui/block_placer.h"

#include <QtQml/qqml.h>

#include <QJSEngine>
#include <algorithm>
#include <cmath>

#include "ui/screen_enums.h"

namespace orilo::ui {

BlockPlacer::BlockPlacer(QObject* parent) : QObject(parent) {}

void BlockPlacer::set_rows(RowWindow* rows) {
    if (rows == rows_)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    rows_ = rows;
    if (rows) {
        connections_ = {
            connect(rows, &RowWindow::source_inserted, this, &BlockPlacer::inserted),
            connect(rows, &RowWindow::source_removed, this, &BlockPlacer::removed),
            connect(rows, &RowWindow::source_changed, this, &BlockPlacer::changed),
            connect(rows, &RowWindow::source_reset, this, &BlockPlacer::count_again),
        };
    }
    emit rowsChanged();
    count_again();
}

void BlockPlacer::set_budget(FrameBudget* budget) {
    if (budget == budget_)
        return;
    if (budget_)
        disconnect(budget_, nullptr, this, nullptr);
    budget_ = budget;
    if (budget) {
        connect(budget, &FrameBudget::frame, this, &BlockPlacer::frame);
        budget->set_working(waiting_count_ > 0);
    }
    emit budgetChanged();
}

void BlockPlacer::set_width(qreal width) {
    if (width == width_)
        return;
    width_ = width;
    emit widthChanged();
    if (width <= 0 || !complete_)
        return;
    // Blocks without items measured at another width are measured again, or take the rooms
    // kept at this one.
    if (measured_width_ > 0 && width != measured_width_)
        measure_again();
    measured_width_ = width;
    place();
}

void BlockPlacer::set_spacing(qreal spacing) {
    if (spacing == spacing_)
        return;
    spacing_ = spacing;
    emit spacingChanged();
    count_again();
}

void BlockPlacer::set_streaming(bool streaming) {
    if (streaming == streaming_)
        return;
    streaming_ = streaming;
    if (kept_valid())
        kept_.setProperty(QStringLiteral("streaming"), streaming);
    emit streamingChanged();
}

void BlockPlacer::set_kept(const QJSValue& kept) {
    if (kept.strictlyEquals(kept_))
        return;
    kept_ = kept;
    emit keptChanged();
    count_again();
}

void BlockPlacer::set_view_top(qreal top) {
    if (top == view_top_)
        return;
    view_top_ = top;
    emit viewChanged();
    place();
}

void BlockPlacer::set_view_bottom(qreal bottom) {
    if (bottom == view_bottom_)
        return;
    view_bottom_ = bottom;
    emit viewChanged();
    place();
}

void BlockPlacer::componentComplete() {
    complete_ = true;
    measured_width_ = width_;
    count_again();
}

qreal BlockPlacer::top(int index) const {
    return rooms_.top(std::clamp(index, 0, rooms_.count()));
}

qreal BlockPlacer::room(int index) const {
    return index >= 0 && index < rooms_.count() ? rooms_.room(index) : 0;
}

bool BlockPlacer::known(int index) const {
    return index >= 0 && index < rooms_.count() && rooms_.known(index);
}

void BlockPlacer::set_made_room(int index, qreal room, bool known) {
    if (index < 0 || index >= rooms_.count())
        return;
    const double delta = rooms_.set(index, room, known || rooms_.known(index));
    keep(index);
    if (delta == 0)
        return;
    moved();
    if (!measuring_)
        show_height();
}

void BlockPlacer::make_for_keyboard(int index) {
    keyboard_row_ = index;
    place();
}

// The model's changes.

void BlockPlacer::inserted(int first, int last) {
    forget_from(first);
    if (first == rooms_.count()) {
        add_from(first);
        settle();
        return;
    }
    // Blocks coming in above others (those above an answer's end shown first) move them on.
    const int added = last - first + 1;
    for (int& index : waiting_) {
        if (index >= first)
            index += added;
    }
    if (keyboard_row_ >= first)
        keyboard_row_ += added;
    add(first, last);
    measuring_ = true;
    emit recounted();
    measuring_ = false;
    moved();
    settle();
}

void BlockPlacer::removed(int first, int last) {
    forget_from(first);
    if (last == rooms_.count() - 1) {
        rooms_.remove(first, last);
        std::erase_if(waiting_, [first](int index) { return index >= first; });
        emit countChanged();
        moved();
        settle();
    } else {
        count_again();
    }
}

void BlockPlacer::changed(int first, int last) {
    // A made block tells its own room; one not made is measured again.
    bool moved_any = false;
    for (int i = first; i <= last && i < rooms_.count(); ++i) {
        if (pending(i)) {
            moved_any = rooms_.set(i, pending_room(i), true) != 0 || moved_any;
            continue;
        }
        if (shown(i))
            continue;
        forget(i);
        rooms_.mark_guessed(i);
        waiting_.push_back(i);
    }
    if (moved_any) {
        moved();
        show_height();
    }
    count_waiting();
}

void BlockPlacer::add_from(int from) {
    if (!rows_ || rows_->source_count() <= from)
        return;
    add(from, rows_->source_count() - 1);
}

// Blocks from first to last come in: they take the rooms kept for them, or guesses.
void BlockPlacer::add(int first, int last) {
    const QString text = QStringLiteral("text");
    const QList<int> kinds = rows_->source_numbers(first, last, QStringLiteral("kind"));
    const QList<int> lengths = rows_->source_lengths(first, last, text);
    const QList<int> lines = rows_->source_line_counts(first, last, text);
    std::vector<double> rooms;
    std::vector<bool> known;
    rooms.reserve(last - first + 1);
    known.reserve(last - first + 1);
    for (int i = first; i <= last; ++i) {
        const int k = i - first;
        if (kinds.value(k) == BlockKind::Pending) {
            rooms.push_back(pending_room(i));
            known.push_back(true);
            continue;
        }
        const qreal kept = kept_room(i);
        rooms.push_back(
            kept >= 0 ? kept : guessed_room(kinds.value(k), lengths.value(k), lines.value(k, 1)));
        known.push_back(kept >= 0);
        if (kept < 0)
            waiting_.push_back(i);
    }
    rooms_.insert(first, rooms, known);
    emit countChanged();
}

bool BlockPlacer::pending(int index) const {
    return rows_ &&
           rows_->source_value(index, QStringLiteral("kind")).toInt() == BlockKind::Pending;
}

qreal BlockPlacer::pending_room(int index) const {
    // A part not converted yet is never made nor measured: it keeps a guess from its length.
    const QVariantMap part = rows_->source_value(index, QStringLiteral("pending")).toMap();
    return guessed_room(BlockKind::Text, part.value(QStringLiteral("size")).toInt(),
                        part.value(QStringLiteral("lines")).toInt());
}

void BlockPlacer::count_again() {
    if (!complete_)
        return;
    rooms_.clear();
    waiting_.clear();
    add_from(0);
    emit countChanged();
    // The made blocks tell their own rooms.
    measuring_ = true;
    emit recounted();
    measuring_ = false;
    moved();
    settle();
}

void BlockPlacer::settle() {
    show_height();
    place();
    count_waiting();
}

void BlockPlacer::show_height() {
    const qreal height = rooms_.total() > 0 ? rooms_.total() - spacing_ : 0;
    if (height == height_)
        return;
    height_ = height;
    emit heightChanged();
}

void BlockPlacer::moved() {
    ++revision_;
    emit revisionChanged();
}

void BlockPlacer::count_waiting() {
    const int count = static_cast<int>(waiting_.size()) + (making_later_ ? 1 : 0);
    if (budget_)
        budget_->set_working(count > 0);
    if (count == waiting_count_)
        return;
    waiting_count_ = count;
    emit waitingChanged();
}

bool BlockPlacer::shown(int index) const {
    return rows_ && index >= rows_->first() && index < rows_->first() + rows_->count();
}

// Which blocks have items.

void BlockPlacer::place() {
    // Items made or let go here may move the view, which places the list again.
    if (placing_) {
        place_again_ = true;
        return;
    }
    placing_ = true;
    int turns = 0;
    do {
        place_again_ = false;
        place_once();
    } while (place_again_ && ++turns < 4);
    placing_ = false;
    count_waiting();
}

void BlockPlacer::place_once() {
    if (!rows_ || !complete_)
        return;
    const int count = rooms_.count();
    if (count == 0 || width_ <= 0) {
        making_later_ = false;
        rows_->show(0, -1);
        return;
    }
    const int first = rooms_.first_below(view_top_ - kMargin, spacing_);
    const int last = rooms_.first_after(first, view_bottom_ + kMargin) - 1;
    const int view_first = rooms_.first_below(view_top_, spacing_);
    const int view_last = rooms_.first_after(view_first, view_bottom_) - 1;
    int wanted = keyboard_row_;
    if (wanted >= first && wanted <= last)
        keyboard_row_ = wanted = -1;
    if (wanted >= count)
        wanted = -1;
    // The items kept: those still near the view, or the one the keyboard asked for alone.
    const int made_first = rows_->first();
    const int made_last = made_first + rows_->count() - 1;
    const bool kept_any = rows_->count() > 0 && made_last >= first && made_first <= last;
    int from = std::max(first, std::min(view_first, last));
    int to = from - 1;
    if (kept_any) {
        from = std::max(made_first, first);
        to = std::min(made_last, last);
    }
    if (wanted >= 0) {
        if (kept_any && wanted >= from - kBlocksAtOnce && wanted <= to + kBlocksAtOnce) {
            from = std::min(from, wanted);
            to = std::max(to, wanted);
        } else {
            from = to = wanted;
        }
    }
    rows_->show(from, to);
    // Then more: the blocks in the view first (as many as a view can show at once, then while
    // the budget lasts), then a few near it. A list standing alone is all in view: its blocks
    // come in while the budget lasts.
    const bool real_view = view_bottom_ - view_top_ < 1e6;
    int more = kBlocksAtOnce;
    int in_view = 0;
    while (from > first || to < last) {
        const bool view_left = to < view_last || from > view_first;
        const bool may = !budget_ || budget_->may_go_on();
        if (!may && !(view_left && in_view < kViewAtOnce && real_view))
            break;
        int next_from = from;
        int next_to = to;
        if (view_left) {
            if (to < view_last)
                next_to = std::min(view_last, to + 4);
            if (from > view_first)
                next_from = std::max(view_first, from - 4);
            in_view += next_to - to + from - next_from;
        } else {
            if (more <= 0)
                break;
            if (to < last)
                next_to = std::min(last, to + 2);
            if (from > first)
                next_from = std::max(first, from - 2);
            more -= next_to - to + from - next_from;
        }
        from = next_from;
        to = next_to;
        rows_->show(from, to);
    }
    making_later_ = from > first || to < last;
}

// Measuring the blocks without items.

void BlockPlacer::frame() {
    if (!making_later_)
        budget_->take_still_time();
    if (making_later_)
        place();
    measure_waiting();
}

void BlockPlacer::measure_waiting() {
    if (width_ <= 0 || !budget_)
        return;
    measuring_ = true;
    double shift = 0;
    int lowest = rooms_.count();
    while (!waiting_.empty() && shift < kShiftPerFrame && budget_->may_go_on()) {
        const int index = waiting_.back();
        waiting_.pop_back();
        if (index >= rooms_.count() || rooms_.known(index) || shown(index))
            continue;
        const qreal kept = kept_room(index);
        shift += std::abs(rooms_.set(index, kept >= 0 ? kept : measured_room(index), true));
        keep(index);
        lowest = std::min(lowest, index);
    }
    measuring_ = false;
    if (lowest < rooms_.count())
        moved();
    settle();
}

void BlockPlacer::measure_again() {
    waiting_.clear();
    for (int i = 0; i < rooms_.count(); ++i) {
        if (pending(i)) {
            rooms_.set(i, pending_room(i), true);
            continue;
        }
        if (shown(i))
            continue;
        const qreal kept = kept_room(i);
        if (kept >= 0) {
            rooms_.set(i, kept, true);
        } else {
            rooms_.mark_guessed(i);
            waiting_.push_back(i);
        }
    }
    moved();
    show_height();
    count_waiting();
}

BlockPlacer::Shape BlockPlacer::shape(int kind, bool labelled) const {
    switch (kind) {
        case BlockKind::Text:
            return {body_measure_, 0, 0};
        case BlockKind::Heading:
            return {heading_measure_, 0, 0};
        case BlockKind::Quote:
            return {body_measure_, quote_inset_, 0};
        case BlockKind::Code:
            return {code_measure_, code_inset_, labelled ? labelled_code_padding_ : code_padding_};
        default:
            return {};
    }
}

qreal BlockPlacer::guessed_room(int kind, int length, int lines) const {
    // From its length and lines: its characters as wide as on average, each line but the
    // last ending short. A guess far off moves the blocks after it when measured, and a
    // frame's measuring may move them only so far: the closer the guesses, the sooner a long
    // answer is measured.
    const Shape s = shape(kind, false);
    if (!s.measure)
        return 0;
    // A list not laid out yet guesses at a common width.
    const qreal at = std::max<qreal>(1, (width_ > 0 ? width_ : 600) - s.inset);
    const qreal per_line =
        std::max<qreal>(1, std::floor(at / std::max<qreal>(1, s.measure->char_width())));
    const qreal wrapped = std::max<qreal>(1, std::ceil((length - (lines - 1)) / per_line));
    return (wrapped + lines - 1) * s.measure->line_height() + s.padding + spacing_;
}

qreal BlockPlacer::measured_room(int index) const {
    return measured_room(rows_->source_value(index, QStringLiteral("kind")).toInt(),
                         rows_->source_value(index, QStringLiteral("text")).toString(),
                         rows_->source_value(index, QStringLiteral("language")).toString());
}

qreal BlockPlacer::measured_room(int kind, const QString& text, const QString& language) const {
    // Its text laid out as the block's component lays it out, plain.
    const Shape s = shape(kind, !language.isEmpty());
    if (!s.measure)
        return 0;
    const qreal height = s.measure->height(text, std::max<qreal>(0, width_ - s.inset)) + s.padding;
    return height > 0 ? height + spacing_ : 0;
}

// The rooms kept outside the list.

bool BlockPlacer::kept_valid() const {
    return kept_.isObject() && rows_ &&
           kept_.property(QStringLiteral("blocks")).toQObject() == rows_->source();
}

qreal BlockPlacer::kept_room(int index) const {
    // A list just made may not have its width yet: it is made at the one it had.
    if (!kept_valid())
        return -1;
    if (width_ > 0 && kept_.property(QStringLiteral("width")).toNumber() != width_)
        return -1;
    const QJSValue rooms = kept_.property(QStringLiteral("rooms"));
    const int length = rooms.property(QStringLiteral("length")).toInt();
    if (index >= length)
        return -1;
    // The last kept block of a streaming answer may have grown since.
    if (index == length - 1 && (streaming_ || kept_.property(QStringLiteral("streaming")).toBool()))
        return -1;
    const QJSValue room = rooms.property(static_cast<quint32>(index));
    return room.isNumber() ? room.toNumber() : -1;
}

void BlockPlacer::keep(int index) {
    if (!kept_valid() || !rooms_.known(index) || width_ <= 0)
        return;
    if (kept_.property(QStringLiteral("width")).toNumber() != width_) {
        QJSEngine* engine = qjsEngine(this);
        if (!engine)
            return;
        kept_.setProperty(QStringLiteral("width"), width_);
        kept_.setProperty(QStringLiteral("rooms"), engine->newArray());
    }
    kept_.property(QStringLiteral("rooms"))
        .setProperty(static_cast<quint32>(index), rooms_.room(index));
}

void BlockPlacer::forget(int index) {
    if (!kept_valid())
        return;
    QJSValue rooms = kept_.property(QStringLiteral("rooms"));
    if (index < rooms.property(QStringLiteral("length")).toInt())
        rooms.setProperty(static_cast<quint32>(index), QJSValue());
}

void BlockPlacer::forget_from(int index) {
    // Blocks inserted or removed move the ones after them: their kept rooms no longer belong
    // to them.
    if (!kept_valid())
        return;
    QJSValue rooms = kept_.property(QStringLiteral("rooms"));
    if (rooms.property(QStringLiteral("length")).toInt() > index)
        rooms.setProperty(QStringLiteral("length"), index);
}

}  // namespace orilo::ui
