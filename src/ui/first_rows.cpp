/*
 * Mirrors the leading rows of a source model row for row, so row n here is row n there and reads
 * pass straight through; only the number shown is kept. Each change in the source arrives as a
 * pair of signals: the first opens the matching change here and records it in pending_, the second
 * adjusts shown_ and closes it. Changes that can't be expressed among the shown rows become a
 * reset, which leaves none shown until show_more is called. Handlers end in announce, which
 * compares the counts with those last emitted.
 */
#include "ui/first_rows.h"

#include <algorithm>

namespace orilo::ui {

FirstRows::FirstRows(QObject* parent) : QAbstractListModel(parent) {}

// The swap happens inside a reset because rows, data and role names all come from the source. The
// old source is only disconnected, not deleted.
void FirstRows::set_source(QAbstractItemModel* source) {
    if (source == source_)
        return;
    begin_reset();
    let_go();
    follow(source);
    end_reset();
    emit sourceChanged();
    announce();
}

int FirstRows::held() const {
    // The source can briefly have fewer rows than shown_, when it has removed rows and removed()
    // has not run yet; the count then stays at 0.
    return source_ ? std::max(0, source_->rowCount() - shown_) : 0;
}

int FirstRows::show_more(int rows) {
    const int more = std::min(rows, held());
    if (more <= 0)
        return 0;
    // With 100 rows shown, 30 held and 50 asked for, this inserts rows 100 to 129 and returns 30.
    beginInsertRows({}, shown_, shown_ + more - 1);
    shown_ += more;
    endInsertRows();
    announce();
    return more;
}

QVariant FirstRows::source_value(int row, const QString& role) const {
    if (!source_ || row < 0 || row >= source_->rowCount())
        return {};
    // Looks the role up backwards, from name to number; -1 stands for a name the source doesn't
    // have.
    const int id = source_->roleNames().key(role.toUtf8(), -1);
    return id < 0 ? QVariant() : source_->data(source_->index(row, 0), id);
}

int FirstRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

QVariant FirstRows::data(const QModelIndex& index, int role) const {
    if (!source_ || !index.isValid() || index.row() >= shown_)
        return {};
    return source_->data(source_->index(index.row(), 0), role);
}

QHash<int, QByteArray> FirstRows::roleNames() const {
    return source_ ? source_->roleNames() : QHash<int, QByteArray>{};
}

void FirstRows::follow(QAbstractItemModel* source) {
    source_ = source;
    if (!source_)
        return;
    using Model = QAbstractItemModel;
    connections_ = {
        connect(source_, &Model::rowsAboutToBeInserted, this, &FirstRows::about_to_insert),
        connect(source_, &Model::rowsInserted, this, &FirstRows::inserted),
        connect(source_, &Model::rowsAboutToBeRemoved, this, &FirstRows::about_to_remove),
        connect(source_, &Model::rowsRemoved, this, &FirstRows::removed),
        connect(source_, &Model::rowsAboutToBeMoved, this, &FirstRows::about_to_move),
        connect(source_, &Model::rowsMoved, this, &FirstRows::moved),
        connect(source_, &Model::dataChanged, this, &FirstRows::changed),
        connect(source_, &Model::modelAboutToBeReset, this, &FirstRows::begin_reset),
        connect(source_, &Model::modelReset, this, &FirstRows::end_reset),
        connect(source_, &Model::layoutAboutToBeChanged, this, &FirstRows::begin_reset),
        connect(source_, &Model::layoutChanged, this, &FirstRows::end_reset),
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

void FirstRows::let_go() {
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    source_ = nullptr;
}

void FirstRows::begin_reset() {
    if (pending_ == Pending::Reset)
        return;
    beginResetModel();
    pending_ = Pending::Reset;
}

void FirstRows::end_reset() {
    if (pending_ != Pending::Reset)
        return;
    // Set before endResetModel, so that whoever reads the model on that signal already finds it
    // empty.
    shown_ = 0;
    pending_ = Pending::None;
    endResetModel();
    announce();
}

void FirstRows::announce() {
    if (shown_ != announced_count_) {
        // Stored before emitting, so a handler that calls show_more compares against the new value
        // and the same count is not emitted twice.
        announced_count_ = shown_;
        emit countChanged();
    }
    if (const int now = held(); now != announced_held_) {
        announced_held_ = now;
        emit heldChanged();
    }
}

void FirstRows::about_to_insert(const QModelIndex& parent, int first, int last) {
    // Rows added after the last one shown are held.
    if (parent.isValid() || first >= shown_)
        return;
    beginInsertRows({}, first, last);
    pending_ = Pending::Insert;
    pending_rows_ = last - first + 1;
}

void FirstRows::inserted() {
    if (pending_ == Pending::Insert) {
        shown_ += pending_rows_;
        pending_ = Pending::None;
        endInsertRows();
    }
    // Needed even when nothing was inserted here: rows added past the shown ones still change
    // held.
    announce();
}

void FirstRows::about_to_remove(const QModelIndex& parent, int first, int last) {
    if (parent.isValid() || first >= shown_)
        return;
    // Only the shown part of the range is removed here: with 5 shown, removing rows 3 to 8 becomes
    // 3 to 4, and shown_ drops to 3.
    last = std::min(last, shown_ - 1);
    beginRemoveRows({}, first, last);
    pending_ = Pending::Remove;
    pending_rows_ = last - first + 1;
}

void FirstRows::removed() {
    if (pending_ == Pending::Remove) {
        shown_ -= pending_rows_;
        pending_ = Pending::None;
        endRemoveRows();
    }
    announce();
}

void FirstRows::about_to_move(const QModelIndex& from, int first, int last, const QModelIndex& to,
                              int row) {
    if (from.isValid() || to.isValid())
        return;
    // The destination is the row to insert before, so row == shown_ still lands among the shown
    // rows: with 5 shown, moving row 1 to 5 makes it row 4, while moving it to 6 resets.
    if (last < shown_ && row <= shown_ && beginMoveRows({}, first, last, {}, row)) {
        pending_ = Pending::Move;
        return;
    }
    // Rows coming from among the held ones, or going there.
    if (first < shown_ || row < shown_)
        begin_reset();
}

void FirstRows::moved() {
    if (pending_ == Pending::Move) {
        pending_ = Pending::None;
        endMoveRows();
    }
    // Does nothing unless about_to_move chose a reset.
    end_reset();
}

void FirstRows::changed(const QModelIndex& top, const QModelIndex& bottom,
                        const QList<int>& roles) {
    if (top.parent().isValid())
        return;
    // With 5 shown, a change to rows 3 to 9 is passed on as 3 to 4, and one starting at row 5 is
    // dropped.
    const int last = std::min(bottom.row(), shown_ - 1);
    if (top.row() <= last)
        emit dataChanged(index(top.row()), index(last), roles);
}

}  // namespace orilo::ui
