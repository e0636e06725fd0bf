#pragma once

// Bringing a kept list model up to date with freshly built rows, so that the views see only
// the rows that really changed.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace orilo::view {

// A list model as sync_model changes it; each operation notifies the views of one change.
template <typename Row>
class RowModel {
  public:
    virtual ~RowModel() = default;
    virtual std::size_t size() const = 0;
    virtual const Row& row(std::size_t index) const = 0;
    virtual void set(std::size_t index, Row row) = 0;
    virtual void insert(std::size_t index, Row row) = 0;
    virtual void remove(std::size_t index) = 0;
};

// A plain model without views.
template <typename Row>
class VectorRowModel : public RowModel<Row> {
  public:
    std::vector<Row> rows;

    std::size_t size() const override { return rows.size(); }
    const Row& row(std::size_t index) const override { return rows.at(index); }
    void set(std::size_t index, Row row) override { rows.at(index) = std::move(row); }
    void insert(std::size_t index, Row row) override {
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
    }
    void remove(std::size_t index) override {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
    }
};

// same(a, b) tells whether two rows are the same row (a key comparison); rows that are the
// same but differ in another field are set in place, and only rows between the matching head
// and tail are removed and inserted.
template <typename Row, typename Same>
void sync_model(RowModel<Row>& model, std::vector<Row> rows, Same same) {
    const std::size_t old_size = model.size();
    const std::size_t new_size = rows.size();
    const std::size_t shorter = std::min(old_size, new_size);

    std::size_t prefix = 0;
    while (prefix < shorter && same(model.row(prefix), rows[prefix]))
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           same(model.row(old_size - 1 - suffix), rows[new_size - 1 - suffix]))
        ++suffix;

    for (std::size_t i = old_size - suffix; i-- > prefix;)
        model.remove(i);
    for (std::size_t i = prefix; i < new_size - suffix; ++i)
        model.insert(i, std::move(rows[i]));

    auto refresh = [&](std::size_t i) {
        if (!(model.row(i) == rows[i]))
            model.set(i, std::move(rows[i]));
    };
    for (std::size_t i = 0; i < prefix; ++i)
        refresh(i);
    for (std::size_t i = new_size - suffix; i < new_size; ++i)
        refresh(i);
}

}  // namespace orilo::view
