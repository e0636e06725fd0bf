/*
 * Filters a source model down to the rows that meet a band of heights, are being edited or are
 * held, and keeps them as persistent indexes sorted by source row. Nearly every method relies on
 * that sorting, because position_of() finds places by binary search. Changes of the band compare
 * all rows and insert or remove runs, while the source's own signals are followed row by row. With
 * a budget, wanted rows outside the view go to a waiting list that is emptied frame by frame. A
 * separate cached order over lanes and all source rows serves keyboard reading.
 */
#include "ui/band_rows.h"

#include <algorithm>
#include <tuple>

namespace orilo::ui {

BandRows::BandRows(QObject* parent) : QAbstractListModel(parent) {}

void BandRows::set_source(QAbstractItemModel* source) {
    if (source == source_)
        return;
    // The old source is let go, the new one followed and the rows filled inside one reset, since
    // the role names may change along with the rows. Held ids and the band carry over to the new
    // source.
    beginResetModel();
    let_go();
    follow(source);
    fill();
    endResetModel();
    emit sourceChanged();
    emit countChanged();
    emit sourceCountChanged();
}

void BandRows::set_top(double top) {
    if (top == top_)
        return;
    top_ = top;
    emit bandChanged();
    update_all();
}

void BandRows::set_bottom(double bottom) {
    if (bottom == bottom_)
        return;
    bottom_ = bottom;
    emit bandChanged();
    update_all();
}

void BandRows::set_view_top(double top) {
    if (top == view_top_)
        return;
    view_top_ = top;
    emit viewChanged();
    // The view does not decide which rows are wanted, only which may wait, so looking through the
    // waiting rows is enough here.
    take_in_view();
}

void BandRows::set_view_height(double height) {
    if (height == view_height_)
        return;
    view_height_ = height;
    emit viewChanged();
    take_in_view();
}

void BandRows::set_budget(FrameBudget* budget) {
    if (budget == budget_)
        return;
    disconnect(frame_);
    // The old budget's frames no longer reach this list, so it must not be left working on its
    // behalf.
    if (budget_)
        budget_->set_working(false);
    budget_ = budget;
    if (budget_)
        frame_ = connect(budget_, &FrameBudget::frame, this, &BandRows::take_waiting);
    emit budgetChanged();
    // Without a budget no row may wait, so this also brings in at once the rows that were still
    // waiting.
    update_all();
}

void BandRows::hold(const QString& id, bool held) {
    if (held) {
        // A hold is only noted here; it takes effect when wanted() is next asked. A row already
        // shown stays, and one not shown does not appear at once.
        held_.insert(id);
        return;
    }
    if (!held_.remove(id))
        return;
    // Not while the item that lets go is still in its handler.
    QMetaObject::invokeMethod(this, &BandRows::update_all, Qt::QueuedConnection);
}

int BandRows::shown_row(int source_row) const {
    // With source rows 2, 5 and 9 shown, row 5 gives place 1. Row 6 gives place 2, where row 9
    // stands, so the answer is -1.
    const int at = position_of(source_row);
    return at < count() && shown_[at].row() == source_row ? at : -1;
}

int BandRows::source_row(int shown_row) const {
    return shown_row >= 0 && shown_row < count() ? shown_[shown_row].row() : -1;
}

// Rebuilds the reading order only when the model changed or other lane tops are passed. Lanes may
// be given in any order of height: they are sorted by top first, and the lane in a key is a
// position in that sorted list, not the caller's index.
void BandRows::read_order(const QList<double>& lane_tops) {
    if (!order_stale_ && lane_tops == order_tops_)
        return;
    order_stale_ = false;
    order_tops_ = lane_tops;
    std::vector<int> lanes_by_top(lane_tops.size());
    for (int i = 0; i < int(lanes_by_top.size()); ++i)
        lanes_by_top[i] = i;
    std::stable_sort(lanes_by_top.begin(), lanes_by_top.end(),
                     [&](int a, int b) { return lane_tops[a] < lane_tops[b]; });
    std::vector<double> sorted_tops;
    for (const int lane : lanes_by_top)
        sorted_tops.push_back(lane_tops[lane]);
    // Sorted by (lane by top, column with -1 for the lane itself, y).
    using Key = std::tuple<int, int, double, int>;
    std::vector<Key> keys;
    // Lanes are stored as -(index + 1) so that lane 0 (-1) and source row 0 (0) stay apart.
    for (int at = 0; at < int(lanes_by_top.size()); ++at)
        keys.emplace_back(at, -1, 0.0, -(lanes_by_top[at] + 1));
    const int rows = source_count();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = source_->index(row, 0);
        const double y = source_->data(index, y_role_).toDouble();
        const int column = column_role_ >= 0 ? source_->data(index, column_role_).toInt() : 0;
        // A row exactly on a lane's top belongs to that lane. One above the first top is put in
        // the first lane, as the count of tops passed would otherwise give -1.
        const auto above = std::upper_bound(sorted_tops.begin(), sorted_tops.end(), y);
        const int lane = std::max(0, int(above - sorted_tops.begin()) - 1);
        keys.emplace_back(lane, column, y, row);
    }
    // The entry is left out of the comparison, so rows with equal lane, column and y keep the
    // model's order.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    order_.clear();
    row_places_.assign(rows, -1);
    lane_places_.assign(lane_tops.size(), -1);
    // Fills the order and its inverse together. With tops {300, 0} and one row at y 350, order_
    // becomes -2, -1, 0: lane 1 has place 0, lane 0 place 1 and the row place 2.
    for (const Key& key : keys) {
        const int entry = std::get<3>(key);
        (entry >= 0 ? row_places_[entry] : lane_places_[-entry - 1]) = int(order_.size());
        order_.push_back(entry);
    }
}

int BandRows::lane_place(const QList<double>& lane_tops, int lane) {
    read_order(lane_tops);
    return lane >= 0 && lane < int(lane_places_.size()) ? lane_places_[lane] : -1;
}

int BandRows::row_place(const QList<double>& lane_tops, int source_row) {
    read_order(lane_tops);
    return source_row >= 0 && source_row < int(row_places_.size()) ? row_places_[source_row] : -1;
}

QVariantMap BandRows::at_place(const QList<double>& lane_tops, int place) {
    read_order(lane_tops);
    if (place < 0 || place >= int(order_.size()))
        return {};
    const int entry = order_[place];
    if (entry < 0)
        return {{QStringLiteral("lane"), -entry - 1}};
    // A row entry implies a source: read_roles() marks the order stale whenever the source is
    // replaced, so read_order() has dropped the entries of an earlier one.
    const QModelIndex index = source_->index(entry, 0);
    return {{QStringLiteral("row"), entry},
            {QStringLiteral("y"), source_->data(index, y_role_)},
            {QStringLiteral("height"), source_->data(index, height_role_)}};
}

int BandRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant BandRows::data(const QModelIndex& index, int role) const {
    if (!source_ || !index.isValid() || index.row() >= count())
        return {};
    return source_->data(shown_[index.row()], role);
}

QHash<int, QByteArray> BandRows::roleNames() const {
    return source_ ? source_->roleNames() : QHash<int, QByteArray>{};
}

void BandRows::follow(QAbstractItemModel* source) {
    source_ = source;
    read_roles();
    if (!source_)
        return;
    // Removal is handled before it happens, while the rows can still be read and found. Insertion
    // is handled afterwards, when the persistent indexes have already shifted. A move needs both:
    // the places before it and the new order after it.
    connections_ = {
        connect(source_, &QAbstractItemModel::rowsInserted, this, &BandRows::inserted),
        connect(source_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &BandRows::about_to_remove),
        connect(source_, &QAbstractItemModel::rowsAboutToBeMoved, this, &BandRows::about_to_move),
        connect(source_, &QAbstractItemModel::rowsMoved, this, &BandRows::moved),
        connect(source_, &QAbstractItemModel::dataChanged, this, &BandRows::changed),
        connect(source_, &QAbstractItemModel::modelReset, this, &BandRows::reset),
        connect(source_, &QAbstractItemModel::layoutChanged, this, &BandRows::reset),
        connect(source_, &QObject::destroyed, this, [this] { set_source(nullptr); }),
        connect(source_, &QAbstractItemModel::rowsInserted, this, &BandRows::sourceCountChanged),
        connect(source_, &QAbstractItemModel::rowsRemoved, this, &BandRows::sourceCountChanged),
        connect(source_, &QAbstractItemModel::modelReset, this, &BandRows::sourceCountChanged),
    };
    // The reading order covers rows that are not shown too, so it must follow the source's signals
    // rather than this list's own changes.
    const auto stale = [this] { order_stale_ = true; };
    connections_.append(connect(source_, &QAbstractItemModel::rowsInserted, this, stale));
    connections_.append(connect(source_, &QAbstractItemModel::rowsRemoved, this, stale));
    connections_.append(connect(source_, &QAbstractItemModel::rowsMoved, this, stale));
    connections_.append(connect(source_, &QAbstractItemModel::modelReset, this, stale));
    connections_.append(connect(source_, &QAbstractItemModel::dataChanged, this, stale));
    connections_.append(connect(source_, &QAbstractItemModel::layoutChanged, this, stale));
}

void BandRows::let_go() {
    // Leaves shown_ and waiting_ as they are; set_source() must call fill() within the same reset
    // to clear them.
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    source_ = nullptr;
}

void BandRows::read_roles() {
    const QHash<int, QByteArray> names = source_ ? source_->roleNames() : QHash<int, QByteArray>{};
    // A role the source lacks becomes -1. For editing, id and column that switches the feature
    // off.
    y_role_ = names.key("y", -1);
    height_role_ = names.key("height", -1);
    editing_role_ = names.key("editing", -1);
    id_role_ = names.key("id", -1);
    column_role_ = names.key("column", -1);
    order_stale_ = true;
}

bool BandRows::wanted(int source_row) const {
    const QModelIndex at = source_->index(source_row, 0);
    if (editing_role_ >= 0 && source_->data(at, editing_role_).toBool())
        return true;
    if (id_role_ >= 0 && !held_.isEmpty() && held_.contains(source_->data(at, id_role_).toString()))
        return true;
    const double y = source_->data(at, y_role_).toDouble();
    const double height = source_->data(at, height_role_).toDouble();
    // Both comparisons are strict, so a row that only touches the band is out. With top 100, a row
    // at y 60 and height 40 ends at 100 and is not wanted; at height 41 it is.
    return y + height > top_ && y < bottom_;
}

// A row the band brings that the view does not show, neither edited nor held, while a budget
// spreads the making of rows over frames.
bool BandRows::may_wait(int source_row) const {
    if (!budget_)
        return false;
    const QModelIndex at = source_->index(source_row, 0);
    if (editing_role_ >= 0 && source_->data(at, editing_role_).toBool())
        return false;
    if (id_role_ >= 0 && !held_.isEmpty() && held_.contains(source_->data(at, id_role_).toString()))
        return false;
    const double y = source_->data(at, y_role_).toDouble();
    const double height = source_->data(at, height_role_).toDouble();
    return !(y + height > view_top_ && y < view_top_ + view_height_);
}

// The first place among the rows shown whose model row is source_row or later.
int BandRows::position_of(int source_row) const {
    // Needs shown_ sorted by source row. Returns count() when every row shown comes before
    // source_row.
    const auto at = std::lower_bound(
        shown_.begin(), shown_.end(), source_row,
        [](const QPersistentModelIndex& shown, int row) { return shown.row() < row; });
    return int(at - shown_.begin());
}

void BandRows::update_all() {
    if (!source_)
        return;
    // Works in three passes: remove what is no longer wanted, set aside what may wait, then insert
    // the rest. Rows that stay are never removed and added again, so their items survive.
    const int rows = source_->rowCount();
    std::vector<char> want(rows);
    for (int row = 0; row < rows; ++row)
        want[row] = wanted(row);
    // Runs that go, from the last, so the places before them stay true.
    for (int i = count() - 1; i >= 0;) {
        if (want[shown_[i].row()]) {
            --i;
            continue;
        }
        const int last = i;
        while (i >= 0 && !want[shown_[i].row()])
            --i;
        remove_run(i + 1, last);
    }
    // Runs that come, each between two rows kept.
    std::vector<char> kept(rows);
    for (const QPersistentModelIndex& shown : shown_)
        kept[shown.row()] = 1;
    // Rows outside the view wait for the next frames.
    std::vector<int> waiting;
    // Only rows not yet shown can be set aside; a row already shown outside the view stays.
    for (int row = 0; row < rows; ++row) {
        if (want[row] && !kept[row] && may_wait(row)) {
            waiting.push_back(row);
            want[row] = 0;
        }
    }
    // Replaces the whole waiting list, as every row that still has to wait was found anew above.
    wait_for(waiting);
    std::vector<int> run;
    int run_at = 0;
    int place = 0;
    // place counts the rows of the list passed so far. With 1 and 4 shown and 2, 3 and 6 to come,
    // 2 and 3 go in at place 1, and 6 at place 4. Unwanted rows do not break a run, since they
    // take no place in the list.
    for (int row = 0; row < rows; ++row) {
        if (kept[row]) {
            if (!run.empty()) {
                insert_run(run_at, run);
                place += int(run.size());
                run.clear();
            }
            ++place;
        } else if (want[row]) {
            if (run.empty())
                run_at = place;
            run.push_back(row);
        }
    }
    if (!run.empty())
        insert_run(run_at, run);
}

// The rows to show over the next frames, nearest the view first.
void BandRows::wait_for(const std::vector<int>& rows) {
    std::vector<std::pair<double, int>> by_distance;
    by_distance.reserve(rows.size());
    for (int row : rows) {
        const QModelIndex at = source_->index(row, 0);
        const double y = source_->data(at, y_role_).toDouble();
        const double height = source_->data(at, height_role_).toDouble();
        // The gap to the view: the first term counts for rows above it, the second for rows below.
        // With a view from 1000 to 1500, a row from 900 to 940 is 60 away and one starting at 1600
        // is 100 away, so the upper one comes first.
        by_distance.emplace_back(std::max(view_top_ - (y + height), y - (view_top_ + view_height_)),
                                 row);
    }
    std::stable_sort(by_distance.begin(), by_distance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    waiting_.clear();
    // Kept as persistent indexes, because the source may insert, move or remove rows before their
    // frame comes.
    for (const auto& [distance, row] : by_distance)
        waiting_.emplace_back(source_->index(row, 0));
    if (budget_)
        budget_->set_working(!waiting_.empty());
}

void BandRows::take_in_view() {
    std::vector<QPersistentModelIndex> waiting;
    // The list is emptied first because showing a row can run handlers that move the band, and
    // update_all() then writes a new waiting_.
    waiting.swap(waiting_);
    std::vector<QPersistentModelIndex> later;
    for (const QPersistentModelIndex& row : waiting) {
        // A row removed from the source while it waited has an invalid index by now.
        if (!source_ || !row.isValid())
            continue;
        if (may_wait(row.row()))
            later.push_back(row);
        else
            show_waiting(row.row());
    }
    // A list written meanwhile is newer and wins. The budget is not told here when nothing is
    // left; take_waiting() does that on its next frame.
    if (waiting_.empty())
        waiting_ = std::move(later);
}

void BandRows::show_waiting(int source_row) {
    // Checked again because the band or a hold may have changed since the row was listed. It may
    // also be shown already, through update_one() for example, and must not be inserted twice.
    if (!wanted(source_row))
        return;
    const int at = position_of(source_row);
    if (at < count() && shown_[at].row() == source_row)
        return;
    insert_run(at, {source_row});
}

void BandRows::take_waiting() {
    // The items made may move the band, which lists the waiting rows again.
    std::vector<QPersistentModelIndex> waiting;
    waiting.swap(waiting_);
    std::size_t next = 0;
    // The budget is asked before each row, and its pointer tested each time, since making an item
    // may replace or clear it. When time runs out, next still points at the first row not handled.
    for (; next < waiting.size() && budget_ && budget_->may_go_on(); ++next) {
        const QPersistentModelIndex row = waiting[next];
        if (source_ && row.isValid())
            show_waiting(row.row());
    }
    // Puts the unhandled rows back in their order, unless a newer list was written while rows were
    // shown.
    if (waiting_.empty())
        waiting_.assign(waiting.begin() + std::ptrdiff_t(next), waiting.end());
    if (budget_ && waiting_.empty())
        budget_->set_working(false);
}

// Brings a changed row in or out at once, even outside the view: the budget is not consulted here.
void BandRows::update_one(int source_row) {
    const int at = position_of(source_row);
    const bool shown = at < count() && shown_[at].row() == source_row;
    const bool want = wanted(source_row);
    if (shown && !want)
        remove_run(at, at);
    else if (!shown && want)
        insert_run(at, {source_row});
}

// The caller must pass rising source rows that fit between the neighbours of at, or shown_ loses
// its order.
void BandRows::insert_run(int at, const std::vector<int>& source_rows) {
    if (source_rows.empty())
        return;
    beginInsertRows({}, at, at + int(source_rows.size()) - 1);
    std::vector<QPersistentModelIndex> added;
    added.reserve(source_rows.size());
    for (int row : source_rows)
        added.emplace_back(source_->index(row, 0));
    shown_.insert(shown_.begin() + at, added.begin(), added.end());
    endInsertRows();
    emit countChanged();
}

void BandRows::remove_run(int from, int to) {
    // Callers work out to as a position minus one, so a range with no shown rows arrives as to <
    // from and nothing is announced.
    if (to < from)
        return;
    beginRemoveRows({}, from, to);
    shown_.erase(shown_.begin() + from, shown_.begin() + to + 1);
    endRemoveRows();
    emit countChanged();
}

void BandRows::inserted(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    std::vector<int> rows;
    for (int row = first; row <= last; ++row)
        if (wanted(row))
            rows.push_back(row);
    // Set only around the insertion, so items made during it see arriving() as true. Wanted rows
    // come at once here, without waiting for a frame.
    arriving_ = true;
    // The indexes have already shifted. With 1 and 4 shown and two rows inserted at 3, the old 4
    // is now 6, so position_of(3) is 1 and the new rows go between them.
    insert_run(position_of(first), rows);
    arriving_ = false;
}

void BandRows::about_to_remove(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    // Forgets the holds while the ids can still be read, so a later row with the same id does not
    // start out held.
    if (id_role_ >= 0 && !held_.isEmpty())
        for (int row = first; row <= last; ++row)
            held_.remove(source_->data(source_->index(row, 0), id_role_).toString());
    // With 2, 5 and 9 shown, removing 3 to 6 gives places 1 to 1, row 5 alone. Removing 3 to 4
    // gives 1 to 0, an empty run.
    remove_run(position_of(first), position_of(last + 1) - 1);
}

void BandRows::about_to_move(const QModelIndex& parent, int first, int last, const QModelIndex& to,
                             int destination) {
    if (parent.isValid() || to.isValid())
        return;
    const int from = position_of(first);
    const int end = position_of(last + 1) - 1;
    const int place = position_of(destination);
    // Rows shown move only when some of them go past others shown.
    if (end < from || (place >= from && place <= end + 1))
        return;
    beginMoveRows({}, from, end, {}, place);
    moving_ = true;
}

void BandRows::moved() {
    // Ends only a move that about_to_move() began; beginMoveRows() and endMoveRows() must pair up.
    if (!moving_)
        return;
    // The persistent indexes already carry their new source rows, so sorting by them restores the
    // order that position_of() needs.
    std::sort(shown_.begin(), shown_.end(),
              [](const QPersistentModelIndex& a, const QPersistentModelIndex& b) {
                  return a.row() < b.row();
              });
    moving_ = false;
    endMoveRows();
}

void BandRows::changed(const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles) {
    if (!top.isValid() || top.parent().isValid())
        return;
    // An empty list of roles means by Qt's convention that anything may have changed. A change of
    // column alone affects only the reading order, which is marked stale separately.
    const bool placing = roles.isEmpty() || roles.contains(y_role_) ||
                         roles.contains(height_role_) || roles.contains(editing_role_) ||
                         roles.contains(id_role_);
    if (placing)
        for (int row = top.row(); row <= bottom.row(); ++row)
            update_one(row);
    // Looked up after the rows have come and gone, so the range holds only rows that are shown
    // now.
    const int from = position_of(top.row());
    const int to = position_of(bottom.row() + 1) - 1;
    if (from <= to)
        emit dataChanged(index(from), index(to), roles);
}

void BandRows::reset() {
    beginResetModel();
    // The roles must be read before fill(), which asks wanted() about every row.
    read_roles();
    fill();
    endResetModel();
    emit countChanged();
}

// Announces nothing about rows itself, so callers wrap it in a model reset. Rows are appended in
// rising source order, which leaves shown_ sorted.
void BandRows::fill() {
    shown_.clear();
    waiting_.clear();
    // Done before the return below, so a list left without a source does not keep the budget
    // working. wait_for() turns it on again if rows have to wait.
    if (budget_)
        budget_->set_working(false);
    if (!source_)
        return;
    std::vector<int> waiting;
    for (int row = 0; row < source_->rowCount(); ++row) {
        if (!wanted(row))
            continue;
        if (may_wait(row))
            waiting.push_back(row);
        else
            shown_.emplace_back(source_->index(row, 0));
    }
    wait_for(waiting);
}

}  // namespace orilo::ui
