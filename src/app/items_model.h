#pragma once

// The kept model of the conversation pane's rows. A row set in place keeps its nested block
// and line models: they are synced by position (rows set, added or removed at the end), so a
// streaming answer's screen keeps each block's element and only the changed blocks update.

#include <cstddef>
#include <vector>

#include "ui/list_model.h"
#include "view/item_row.h"

namespace orilo::app {

class ItemsModel {
  public:
    // The model is owned by whoever shows it (the window adopts it).
    ItemsModel();

    ui::ListModel* model() const { return model_; }
    std::size_t size() const { return rows_.size(); }
    const view::ItemRow& row(std::size_t index) const { return rows_.at(index); }

    void reset(std::vector<view::ItemRow> rows);
    // Ignored for an index at or past the end.
    void set(std::size_t index, view::ItemRow row);
    void append(view::ItemRow row);

  private:
    struct Nested {
        ui::ListModel* blocks;
        ui::ListModel* lines;
    };
    Nested make_nested(const view::ItemRow& row);
    ui::ListModel::Row fields(const view::ItemRow& row, const Nested& nested) const;

    ui::ListModel* model_;
    std::vector<view::ItemRow> rows_;
    std::vector<Nested> nested_;
};

}  // namespace orilo::app
