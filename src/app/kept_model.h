#pragma once

// A kept list model of the screens seen as the core's row model: the rows are kept beside the
// Qt model, so comparing a new row with the old one needs no conversion back.

#include <QList>
#include <vector>

#include "app/row_variants.h"
#include "ui/list_model.h"
#include "view/sync_model.h"

namespace orilo::app {

template <typename Row>
class KeptModel final : public view::RowModel<Row> {
  public:
    // The model is owned by whoever shows it (the window adopts it).
    explicit KeptModel(QList<QByteArray> roles) : model_(new ui::ListModel(std::move(roles))) {}

    ui::ListModel* model() const { return model_; }

    std::size_t size() const override { return rows_.size(); }
    const Row& row(std::size_t index) const override { return rows_.at(index); }
    void set(std::size_t index, Row row) override {
        model_->set(static_cast<int>(index), to_variants(row));
        rows_.at(index) = std::move(row);
    }
    void insert(std::size_t index, Row row) override {
        model_->insert(static_cast<int>(index), {to_variants(row)});
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
    }
    void remove(std::size_t index) override {
        model_->remove(static_cast<int>(index), 1);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    }

  private:
    ui::ListModel* model_;
    std::vector<Row> rows_;
};

}  // namespace orilo::app
