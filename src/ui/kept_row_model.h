#pragma once

#include <QList>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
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
    const Row& row(std::size_t index) const override { return rows_.at(index)->row; }

    void set(std::size_t index, Row row) override {
        Kept& kept = *rows_.at(index);
        for (std::size_t k = 0; k < kept.children.size(); ++k)
            roles_.child(k).sync(*kept.children[k], kept.row, row);
        QList<qsizetype> columns;
        ListModel::Row values =
            roles_.values_after(kept.row, row, model_->row(static_cast<int>(index)), columns);
        kept.row = std::move(row);
        model_->set(static_cast<int>(index), std::move(values), columns);
    }

    void insert(std::size_t index, std::vector<Row> rows) override {
        if (rows.empty())
            return;
        QList<ListModel::Row> values;
        values.reserve(static_cast<qsizetype>(rows.size()));
        std::vector<std::unique_ptr<Kept>> added;
        added.reserve(rows.size());
        for (Row& row : rows) {
            std::vector<ListModel*> children = roles_.make_children(row, model_);
            values.append(roles_.values(row, children));
            added.push_back(std::make_unique<Kept>(Kept{std::move(row), std::move(children)}));
        }
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index),
                     std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
        model_->insert(static_cast<int>(index), std::move(values));
    }

    void remove(std::size_t index, std::size_t count) override {
        if (count == 0)
            return;
        const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(index);
        const auto last = first + static_cast<std::ptrdiff_t>(count);
        model_->remove(static_cast<int>(index), static_cast<int>(count));
        // The views may still read a removed row's children while they let go of it.
        for (auto it = first; it != last; ++it)
            for (ListModel* child : (*it)->children)
                child->deleteLater();
        rows_.erase(first, last);
    }

    void move(std::size_t from, std::size_t count, std::size_t to) override {
        if (count == 0 || from == to)
            return;
        model_->move(static_cast<int>(from), static_cast<int>(count), static_cast<int>(to));
        const auto at = [&](std::size_t i) {
            return rows_.begin() + static_cast<std::ptrdiff_t>(i);
        };
        if (to < from)
            std::rotate(at(to), at(from), at(from + count));
        else
            std::rotate(at(from), at(from + count), at(to + count));
    }

    // Replaces every row at once (one reset for the screens).
    void reset(std::vector<Row> rows) {
        std::vector<std::unique_ptr<Kept>> old = std::move(rows_);
        rows_.clear();
        rows_.reserve(rows.size());
        QList<ListModel::Row> values;
        values.reserve(static_cast<qsizetype>(rows.size()));
        for (Row& row : rows) {
            std::vector<ListModel*> children = roles_.make_children(row, model_);
            values.append(roles_.values(row, children));
            rows_.push_back(std::make_unique<Kept>(Kept{std::move(row), std::move(children)}));
        }
        model_->reset(std::move(values));
        for (const auto& kept : old)
            for (ListModel* child : kept->children)
                child->deleteLater();
    }

  private:
    // A row with its child models, one per child role. Held by pointer, so removing a run
    // from a long list shifts pointers, not rows.
    struct Kept {
        Row row;
        std::vector<ListModel*> children;
    };

    const RowRoles<Row>& roles_;
    ListModel* model_;
    std::vector<std::unique_ptr<Kept>> rows_;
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
