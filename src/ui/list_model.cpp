/*
 * Keeps rows of values and tells Qt's views about each change through the matching begin and end
 * calls or dataChanged. A row holds one value per role in role order, which check_row() enforces
 * on the way in, so a role id converts straight to a position. The methods that change rows, and
 * row(), treat a bad index or row as a programming error and abort through broken(), while get(),
 * value() and data() answer with an empty result. Checks come before any change, and countChanged
 * follows the end call, when views and count agree.
 */
#include "ui/list_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace orilo::ui {

namespace {

// Role ids start above Qt's own.
int role_id(qsizetype position) {
    return Qt::UserRole + 1 + static_cast<int>(position);
}

[[noreturn]] void broken(const char* what, long long a, long long b) {
    std::fprintf(stderr, "orilo-desktop: list model: %s (%lld, %lld)\n", what, a, b);
    std::abort();
}

}  // namespace

ListModel::ListModel(QList<QByteArray> roles, QList<Row> rows, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)), rows_(std::move(rows)) {
    for (const Row& row : rows_)
        check_row(row);
}

const ListModel::Row& ListModel::row(int index) const {
    check_index(index, count() - 1, "row index out of range");
    return rows_[index];
}

void ListModel::reset(QList<Row> rows) {
    for (const Row& row : rows)
        check_row(row);
    const int before = count();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void ListModel::set(int index, Row row) {
    // Lists every column, 0 up to the row's size, so that the other overload compares them all.
    QList<qsizetype> all(row.size());
    std::iota(all.begin(), all.end(), 0);
    set(index, std::move(row), all);
}

void ListModel::set(int index, Row row, const QList<qsizetype>& columns) {
    check_index(index, count() - 1, "set: row index out of range");
    check_row(row);
    QList<int> changed;
    // Compared before the row is moved in, while the old values still exist. If no listed column
    // differs, the old row stays and no signal goes out.
    for (const qsizetype i : columns) {
        if (rows_[index][i] != row[i])
            changed.append(role_id(i));
    }
    if (changed.isEmpty())
        return;
    rows_[index] = std::move(row);
    const QModelIndex at = this->index(index);
    emit dataChanged(at, at, changed);
}

void ListModel::insert(int index, QList<Row> rows) {
    // The index may equal count(), which appends.
    check_index(index, count(), "insert: row index out of range");
    if (rows.isEmpty())
        return;
    for (const Row& row : rows)
        check_row(row);
    // Qt takes the last row inclusively: three rows at index 2 are announced as 2 to 4.
    beginInsertRows({}, index, index + static_cast<int>(rows.size()) - 1);
    // One shift of the rows after index, however many rows come in.
    rows_.insert(index, rows.size(), Row{});
    std::move(rows.begin(), rows.end(), rows_.begin() + index);
    endInsertRows();
    emit countChanged();
}

void ListModel::remove(int index, int count) {
    if (count <= 0)
        return;
    // Asking for more rows than there are makes the last allowed index negative, so any index
    // fails here.
    check_index(index, this->count() - count, "remove: rows out of range");
    beginRemoveRows({}, index, index + count - 1);
    rows_.remove(index, count);
    endRemoveRows();
    emit countChanged();
}

void ListModel::move(int from, int count, int to) {
    if (count <= 0 || from == to)
        return;
    check_index(from, this->count() - count, "move: rows out of range");
    // The target is an index in the result, so the last one that leaves room for the block is the
    // row count less the block's.
    check_index(to, this->count() - count, "move: target out of range");
    // Qt names the target as the row before which the rows go, counted before the move.
    beginMoveRows({}, from, from + count - 1, {}, to > from ? to + count : to);
    // Moving two rows of A B C D E from 1 to 3 gives A D E B C: Qt is told row 5, and the range 1
    // to 5 is rotated so that D, at 3, comes first.
    const auto at = [this](int i) { return rows_.begin() + i; };
    if (to < from)
        std::rotate(at(to), at(from), at(from + count));
    else
        std::rotate(at(from), at(from + count), at(to + count));
    endMoveRows();
}

QVariantMap ListModel::get(int index) const {
    QVariantMap map;
    if (index < 0 || index >= count())
        return map;
    for (qsizetype i = 0; i < roles_.size(); ++i)
        map.insert(QString::fromUtf8(roles_[i]), rows_[index][i]);
    return map;
}

QVariant ListModel::value(int index, const QString& role) const {
    const qsizetype position = roles_.indexOf(role.toUtf8());
    if (index < 0 || index >= count() || position < 0)
        return {};
    return rows_[index][position];
}

int ListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is one of its rows, which has no children.
    return parent.isValid() ? 0 : count();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // Qt's own roles give a negative position, display role 0 for one, and so yield no value.
    const int position = role - role_id(0);
    if (!index.isValid() || index.row() >= count() || position < 0 || position >= roles_.size())
        return {};
    return rows_[index.row()][position];
}

QHash<int, QByteArray> ListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < roles_.size(); ++i)
        names.insert(role_id(i), roles_[i]);
    return names;
}

void ListModel::check_row(const Row& row) const {
    if (row.size() != roles_.size())
        broken("a row has the wrong number of fields", row.size(), roles_.size());
}

// An empty model passes -1 as last where an existing row is needed, so every index aborts.
void ListModel::check_index(int index, int last, const char* what) const {
    if (index < 0 || index > last)
        broken(what, index, last);
}

}  // namespace orilo::ui
