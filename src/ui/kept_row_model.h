#pragma once

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "ui/list_model.h"
#include "view/sync_model.h"

namespace orilo::ui {

// A kept list model of the core's row type Row: sync_model changes it row by row, and each
// change reaches the screens through a ListModel whose roles are Row's fields, by name.
// The ListModel belongs to its QObject parent (MainWindow once installed), so this object
// must not outlive that parent.
template <typename Row>
class KeptRowModel : public view::RowModel<Row> {
  public:
    // fields gives the values of a row in the order of roles.
    using Fields = std::function<ListModel::Row(const Row&)>;

    KeptRowModel(QList<QByteArray> roles, Fields fields)
        : model_(new ListModel(std::move(roles))), fields_(std::move(fields)) {}

    ListModel* model() const { return model_; }

    std::size_t size() const override { return rows_.size(); }
    const Row& row(std::size_t index) const override { return rows_.at(index); }

    void set(std::size_t index, Row row) override {
        rows_.at(index) = std::move(row);
        model_->set(static_cast<int>(index), fields_(rows_[index]));
    }

    void insert(std::size_t index, Row row) override {
        const auto at =
            rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
        model_->insert(static_cast<int>(index), {fields_(*at)});
    }

    void remove(std::size_t index) override {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
        model_->remove(static_cast<int>(index), 1);
    }

    // Replaces every row at once (one reset for the screens).
    void reset(std::vector<Row> rows) {
        rows_ = std::move(rows);
        QList<ListModel::Row> values;
        for (const Row& row : rows_)
            values.append(fields_(row));
        model_->reset(std::move(values));
    }

  private:
    ListModel* model_;
    Fields fields_;
    std::vector<Row> rows_;
};

// A replaced model: a new ListModel of the given rows, for the screens to show as a whole.
template <typename Row, typename FieldsOf>
ListModel* replaced_model(QList<QByteArray> roles, const std::vector<Row>& rows,
                          FieldsOf&& fields) {
    QList<ListModel::Row> values;
    for (const Row& row : rows)
        values.append(fields(row));
    return new ListModel(std::move(roles), std::move(values));
}

}  // namespace orilo::ui
