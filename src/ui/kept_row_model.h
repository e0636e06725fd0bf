#pragma once

#include <QList>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "ui/list_model.h"
#include "ui/row_roles.h"
#include "view/sync_model.h"

namespace orilo::ui {

// A kept list model of the core's row type Row: sync_model changes it, and each change
// reaches the screens through a ListModel with Row's roles. A row's child models (its
// blocks, its lines) live as long as the row and are synced in place when it is set.
// The ListModel belongs to its QObject parent (MainWindow once installed), so this object
// must not outlive that parent.
template <typename Row>
class KeptRowModel : public view::RowModel<Row> {
  public:
    // roles must outlive the model.
    explicit KeptRowModel(const RowRoles<Row>& roles)
        : roles_(roles), model_(new ListModel(roles.names())) {}

    ListModel* model() const { return model_; }

    std::size_t size() const override { return rows_.size(); }
    const Row& row(std::size_t index) const override { return rows_.at(index); }

    void set(std::size_t index, Row row) override {
        Row& old = rows_.at(index);
        std::vector<ListModel*>& children = children_[index];
        for (std::size_t k = 0; k < children.size(); ++k)
            roles_.child(k).sync(*children[k], old, row);
        old = std::move(row);
        model_->set(static_cast<int>(index), roles_.values(old, children));
    }

    void insert(std::size_t index, std::vector<Row> rows) override {
        if (rows.empty())
            return;
        QList<ListModel::Row> values;
        values.reserve(static_cast<qsizetype>(rows.size()));
        std::vector<std::vector<ListModel*>> children;
        children.reserve(rows.size());
        for (const Row& row : rows) {
            children.push_back(roles_.make_children(row, model_));
            values.append(roles_.values(row, children.back()));
        }
        const auto at = static_cast<std::ptrdiff_t>(index);
        rows_.insert(rows_.begin() + at, std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
        children_.insert(children_.begin() + at, std::make_move_iterator(children.begin()),
                         std::make_move_iterator(children.end()));
        model_->insert(static_cast<int>(index), std::move(values));
    }

    void remove(std::size_t index, std::size_t count) override {
        if (count == 0)
            return;
        const auto first = static_cast<std::ptrdiff_t>(index);
        const auto last = first + static_cast<std::ptrdiff_t>(count);
        model_->remove(static_cast<int>(index), static_cast<int>(count));
        rows_.erase(rows_.begin() + first, rows_.begin() + last);
        // The views may still read a removed row's children while they let go of it.
        for (auto it = children_.begin() + first; it != children_.begin() + last; ++it)
            for (ListModel* child : *it)
                child->deleteLater();
        children_.erase(children_.begin() + first, children_.begin() + last);
    }

    void move(std::size_t from, std::size_t count, std::size_t to) override {
        if (count == 0 || from == to)
            return;
        model_->move(static_cast<int>(from), static_cast<int>(count), static_cast<int>(to));
        rotate(rows_, from, count, to);
        rotate(children_, from, count, to);
    }

    // Replaces every row at once (one reset for the screens).
    void reset(std::vector<Row> rows) {
        std::vector<std::vector<ListModel*>> old = std::move(children_);
        children_.clear();
        QList<ListModel::Row> values;
        values.reserve(static_cast<qsizetype>(rows.size()));
        for (const Row& row : rows) {
            children_.push_back(roles_.make_children(row, model_));
            values.append(roles_.values(row, children_.back()));
        }
        rows_ = std::move(rows);
        model_->reset(std::move(values));
        for (const auto& children : old)
            for (ListModel* child : children)
                child->deleteLater();
    }

  private:
    template <typename T>
    static void rotate(std::vector<T>& v, std::size_t from, std::size_t count, std::size_t to) {
        const auto at = [&](std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
        if (to < from)
            std::rotate(at(to), at(from), at(from + count));
        else
            std::rotate(at(from), at(from + count), at(to + count));
    }

    const RowRoles<Row>& roles_;
    ListModel* model_;
    std::vector<Row> rows_;
    std::vector<std::vector<ListModel*>> children_;  // per row, one per child role
};

// A replaced model: a new ListModel of the given rows, for the screens to show as a whole.
template <typename Row>
ListModel* replaced_model(const RowRoles<Row>& roles, const std::vector<Row>& rows) {
    auto* model = new ListModel(roles.names());
    QList<ListModel::Row> values;
    values.reserve(static_cast<qsizetype>(rows.size()));
    for (const Row& row : rows)
        values.append(roles.values(row, roles.make_children(row, model)));
    model->reset(std::move(values));
    return model;
}

}  // namespace orilo::ui
