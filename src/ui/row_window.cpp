/*
 * Shows a contiguous run of a source model's rows as a list model of its own, keeping only where
 * the run starts and how long it is, and reading values through to the source. show() moves the
 * run on request, and the source's signals move it too, in two steps: an about-to handler works
 * out the coming run in the pending_ fields, and the matching done handler commits it through
 * end_change() or end_reset(). pending_ links the two steps and tells which change is open.
 * announce() then compares the run and the source's size with what was last told and emits what
 * differs.
 */
#include "ui/row_window.h"

#include <algorithm>

namespace orilo::ui {

RowWindow::RowWindow(QObject* parent) : QAbstractListModel(parent) {}

void RowWindow::set_source(QAbstractItemModel* source) {
    if (source == source_)
        return;
    // The reset opens while the old source is still in place, so views hear of it before the data
    // changes under them. If the old source is itself in mid-reset, this does nothing, and
    // end_reset() below closes the reset already open, as the old source's own signal no longer
    // arrives after let_go().
    begin_reset();
    let_go();
    follow(source);
    end_reset();
    emit sourceChanged();
    announce();
}

int RowWindow::source_count() const {
    return source_ ? source_->rowCount() : 0;
}

void RowWindow::show(int first, int last) {
    first = std::max(0, first);
    // Without a source the count is 0, so last becomes -1 and the run is emptied.
    last = std::min(last, source_count() - 1);
    // Between the two steps of a change the run's numbers are about to be replaced, so the request
    // is dropped, not kept for later.
    if (pending_ != Pending::None)
        return;
    if (last < first) {
        remove_shown(0, count_ - 1);
        announce();
        return;
    }
    const int end = first_ + count_ - 1;
    // Nothing in common with the rows shown: with 10 to 19 shown, show(30, 35) removes positions 0
    // to 9 and inserts 0 to 5.
    if (count_ == 0 || last < first_ || first > end) {
        remove_shown(0, count_ - 1);
        first_ = first;
        insert_shown(0, last - first);
        announce();
        return;
    }
    // The rows kept stay; only the ends change.
    if (first > first_) {
        remove_shown(0, first - first_ - 1);
        first_ = first;
    }
    // With 10 to 19 shown, show(5, 14) removes positions 5 to 9 here, then inserts 0 to 4 below;
    // rows 10 to 14 stay throughout.
    if (last < first_ + count_ - 1)
        remove_shown(last - first_ + 1, count_ - 1);
    if (first < first_) {
        const int more = first_ - first;
        first_ = first;
        // first_ and count_ both hold their new values by endInsertRows(), when views read the
        // rows added.
        beginInsertRows({}, 0, more - 1);
        count_ += more;
        endInsertRows();
    }
    if (last > first_ + count_ - 1)
        insert_shown(count_, last - first_);
    announce();
}

// Positions are within the run, both ends included. An empty run gives the range 0 to -1, which
// returns before Qt is told of a removal of no rows.
void RowWindow::remove_shown(int from, int to) {
    if (to < from)
        return;
    beginRemoveRows({}, from, to);
    count_ -= to - from + 1;
    endRemoveRows();
}

// Leaves first_ alone: a caller that also moves the start sets it beforehand.
void RowWindow::insert_shown(int from, int to) {
    if (to < from)
        return;
    beginInsertRows({}, from, to);
    count_ += to - from + 1;
    endInsertRows();
}

QVariant RowWindow::source_value(int row, const QString& role) const {
    if (!source_ || row < 0 || row >= source_->rowCount())
        return {};
    // role_ids_ holds the source's own names, so the `row` role added by roleNames() is not found
    // here unless the source has a role of that name.
    const int id = role_ids_.value(role, -1);
    return id < 0 ? QVariant() : source_->data(source_->index(row, 0), id);
}

QList<int> RowWindow::source_numbers(int first, int last, const QString& role) const {
    return each_row(first, last, role, [](const QVariant& value) { return value.toInt(); });
}

QList<int> RowWindow::source_lengths(int first, int last, const QString& role) const {
    return each_row(first, last, role,
                    [](const QVariant& value) { return int(value.toString().size()); });
}

// Counts line breaks plus one, so a text that ends in a break counts the empty line after it: two
// breaks give 3.
QList<int> RowWindow::source_line_counts(int first, int last, const QString& role) const {
    return each_row(first, last, role, [](const QVariant& value) {
        return int(value.toString().count(QLatin1Char('\n'))) + 1;
    });
}

// Looks the role up once for the whole range. The range is cut to the rows that exist, so the
// first value belongs to the cut start: -2 to 9 on a source of five rows gives five values, from
// row 0 on. An unknown role gives an empty list, not zeros.
QList<int> RowWindow::each_row(int first, int last, const QString& role,
                               const std::function<int(const QVariant&)>& read) const {
    QList<int> values;
    const int id = role_ids_.value(role, -1);
    if (!source_ || id < 0)
        return values;
    first = std::max(0, first);
    last = std::min(last, source_->rowCount() - 1);
    values.reserve(std::max(0, last - first + 1));
    for (int row = first; row <= last; ++row)
        values.append(read(source_->data(source_->index(row, 0), id)));
    return values;
}

int RowWindow::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant RowWindow::data(const QModelIndex& index, int role) const {
    if (!source_ || !index.isValid() || index.row() >= count_)
        return {};
    const int row = first_ + index.row();
    if (role == row_role())
        return row;
    return source_->data(source_->index(row, 0), role);
}

QHash<int, QByteArray> RowWindow::roleNames() const {
    QHash<int, QByteArray> names = source_ ? source_->roleNames() : QHash<int, QByteArray>{};
    names.insert(row_role(), QByteArrayLiteral("row"));
    return names;
}

int RowWindow::row_role() const {
    // Past the model's own roles.
    return Qt::UserRole + 0x10000;
}

// Overwrites connections_ without disconnecting, so let_go() must have run for the source before.
void RowWindow::follow(QAbstractItemModel* source) {
    source_ = source;
    role_ids_.clear();
    if (!source_)
        return;
    // Read often, one role of a row at a time: the model builds its names anew each time.
    const QHash<int, QByteArray> names = source_->roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        role_ids_.insert(QString::fromUtf8(it.value()), it.key());
    using Model = QAbstractItemModel;
    connections_ = {
        connect(source_, &Model::rowsAboutToBeInserted, this, &RowWindow::about_to_insert),
        connect(source_, &Model::rowsInserted, this, &RowWindow::inserted),
        connect(source_, &Model::rowsAboutToBeRemoved, this, &RowWindow::about_to_remove),
        connect(source_, &Model::rowsRemoved, this, &RowWindow::removed),
        connect(source_, &Model::rowsAboutToBeMoved, this, &RowWindow::begin_reset),
        connect(source_, &Model::rowsMoved, this, &RowWindow::end_reset),
        connect(source_, &Model::dataChanged, this, &RowWindow::changed),
        connect(source_, &Model::modelAboutToBeReset, this, &RowWindow::begin_reset),
        connect(source_, &Model::modelReset, this, &RowWindow::end_reset),
        connect(source_, &Model::layoutAboutToBeChanged, this, &RowWindow::begin_reset),
        connect(source_, &Model::layoutChanged, this, &RowWindow::end_reset),
        // The model is half gone by then: it is let go before anything may read it.
        connect(source_, &QObject::destroyed, this,
                [this] {
                    let_go();
                    begin_reset();
                    end_reset();
                    emit sourceChanged();
                    announce();
                }),
    };
}

// role_ids_ keeps the old names until follow() runs; its readers check source_ as well.
void RowWindow::let_go() {
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    source_ = nullptr;
}

void RowWindow::begin_reset() {
    if (pending_ == Pending::Reset)
        return;
    beginResetModel();
    pending_ = Pending::Reset;
}

// The run is emptied and pending_ cleared before endResetModel(), so views find no rows and a
// show() called from a handler of the reset takes effect.
void RowWindow::end_reset() {
    if (pending_ != Pending::Reset)
        return;
    first_ = 0;
    count_ = 0;
    pending_ = Pending::None;
    endResetModel();
    announce();
    emit source_reset();
}

// New values are stored before each signal, so a handler that gets back here does not repeat it.
void RowWindow::announce() {
    if (first_ != announced_first_ || count_ != announced_count_) {
        announced_first_ = first_;
        announced_count_ = count_;
        emit shownChanged();
    }
    if (const int now = source_count(); now != announced_source_count_) {
        announced_source_count_ = now;
        emit sourceCountChanged();
    }
}

void RowWindow::about_to_insert(const QModelIndex& parent, int first, int last) {
    // Kept even when the run is not affected, since inserted() passes them on in
    // source_inserted().
    changing_first_ = first;
    changing_last_ = last;
    if (parent.isValid() || pending_ != Pending::None || count_ == 0 || first >= first_ + count_)
        return;
    const int rows = last - first + 1;
    // Rows put exactly at the run's start count as before it and are not shown: with 10 to 19
    // shown, three rows inserted at 10 make the run 13 to 22.
    if (first <= first_) {
        // Before the run: the same rows, further on.
        pending_ = Pending::Shift;
        pending_first_ = first_ + rows;
        pending_count_ = count_;
        return;
    }
    // With 10 to 19 shown, rows inserted as 12 to 14 take positions 2 to 4, and the run becomes 10
    // to 22.
    beginInsertRows({}, first - first_, last - first_);
    pending_ = Pending::Insert;
    pending_first_ = first_;
    pending_count_ = count_ + rows;
}

void RowWindow::inserted(const QModelIndex& parent) {
    // The rows after new ones stand further on in the model.
    end_change(Pending::Insert, changing_last_ + 1);
    announce();
    if (!parent.isValid())
        emit source_inserted(changing_first_, changing_last_);
}

void RowWindow::about_to_remove(const QModelIndex& parent, int first, int last) {
    changing_first_ = first;
    changing_last_ = last;
    if (parent.isValid() || pending_ != Pending::None || count_ == 0)
        return;
    const int end = first_ + count_ - 1;
    if (first > end)
        return;
    const int rows = last - first + 1;
    if (last < first_) {
        pending_ = Pending::Shift;
        pending_first_ = first_ - rows;
        pending_count_ = count_;
        return;
    }
    // Only the part of the removal inside the run is told to views. With 10 to 19 shown, removing
    // 8 to 12 takes away positions 0 to 2 and leaves seven rows starting at 8, where the old row
    // 13 now stands.
    const int from = std::max(first, first_);
    const int to = std::min(last, end);
    beginRemoveRows({}, from - first_, to - first_);
    pending_ = Pending::Remove;
    pending_first_ = std::min(first, first_);
    pending_count_ = count_ - (to - from + 1);
}

void RowWindow::removed(const QModelIndex& parent) {
    // The rows after those removed stand further back in the model.
    end_change(Pending::Remove, changing_first_);
    announce();
    if (!parent.isValid())
        emit source_removed(changing_first_, changing_last_);
}

void RowWindow::end_change(Pending shown_change, int moved_from) {
    if (pending_ != shown_change && pending_ != Pending::Shift)
        return;
    // Compared before first_ is overwritten below.
    const bool shifted = pending_first_ != first_;
    const bool shown = pending_ == shown_change;
    first_ = pending_first_;
    count_ = pending_count_;
    pending_ = Pending::None;
    if (shown && shown_change == Pending::Insert)
        endInsertRows();
    else if (shown)
        endRemoveRows();
    // A shifted run holds other rows of the model in every place.
    const int moved = shifted ? 0 : shown ? moved_from - first_ : count_;
    if (moved < count_)
        emit dataChanged(index(moved), index(count_ - 1), {row_role()});
}

void RowWindow::changed(const QModelIndex& top, const QModelIndex& bottom,
                        const QList<int>& roles) {
    if (top.parent().isValid())
        return;
    // Cut to the run: with 10 to 19 shown, a change of 15 to 30 is passed on for positions 5 to 9.
    const int from = std::max(top.row(), first_);
    const int to = std::min(bottom.row(), first_ + count_ - 1);
    if (count_ > 0 && from <= to)
        emit dataChanged(index(from - first_), index(to - first_), roles);
    emit source_changed(top.row(), bottom.row());
}

}  // namespace orilo::ui
