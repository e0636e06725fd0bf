/*
 * Keeps the message rows in a Qt list model, with two nested models per row for its blocks and its
 * preview lines. rows_, nested_ and model_ run in parallel, so one index means the same message in
 * all three. rows_ holds the values last shown, and set compares new ones with them to touch only
 * the nested entries that differ.
 */
#include "app/items_model.h"

#include <algorithm>

#include "app/row_variants.h"

namespace orilo::app {
namespace {

// The order is that of the role names given in make_nested; line_fields follows the same rule.
QVariantList block_fields(const markdown::DisplayBlock& b) {
    return {b.kind, qstr(b.language), qstr(b.styled), qstr(b.text)};
}

QVariantList line_fields(const view::PreviewLine& l) {
    return {l.kind, qstr(l.text)};
}

template <typename List, typename Fields>
QList<ui::ListModel::Row> all_fields(const List& values, Fields fields) {
    QList<ui::ListModel::Row> out;
    for (const auto& v : values)
        out.append(fields(v));
    return out;
}

// Brings a nested model from old to fresh by position: changed rows set, the rest added or
// removed at the end.
bool same_at(const markdown::DisplayBlocks& old, const markdown::DisplayBlocks& fresh,
             std::size_t i) {
    // same_block is asked first; the blocks are compared in full only when it says no.
    return fresh.same_block(i, old) || old[i] == fresh[i];
}
template <typename T>
bool same_at(const std::vector<T>& old, const std::vector<T>& fresh, std::size_t i) {
    return old[i] == fresh[i];
}

// With 3 old and 5 fresh entries, the first 3 are compared and 2 inserted at position 3; with 5
// old and 3 fresh, 2 are removed from position 3.
template <typename List, typename Fields>
void sync_by_position(ui::ListModel& model, const List& old, const List& fresh, Fields fields) {
    const std::size_t common = std::min(old.size(), fresh.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!same_at(old, fresh, i))
            model.set(static_cast<int>(i), fields(fresh[i]));
    }
    if (old.size() > fresh.size())
        model.remove(static_cast<int>(common), static_cast<int>(old.size() - common));
    if (fresh.size() > old.size()) {
        QList<ui::ListModel::Row> added;
        for (std::size_t i = common; i < fresh.size(); ++i)
            added.append(fields(fresh[i]));
        model.insert(static_cast<int>(common), std::move(added));
    }
}

}  // namespace

ItemsModel::ItemsModel() : model_(new ui::ListModel(item_roles())) {}

ItemsModel::Nested ItemsModel::make_nested(const view::ItemRow& row) {
    auto* blocks = new ui::ListModel({"kind", "language", "styled", "text"},
                                     all_fields(row.blocks, block_fields), model_);
    auto* lines = new ui::ListModel({"kind", "text"}, all_fields(row.lines, line_fields), model_);
    return {blocks, lines};
}

// Values go by position, so their order must match item_roles().
ui::ListModel::Row ItemsModel::fields(const view::ItemRow& r, const Nested& nested) const {
    return {QVariant::fromValue<QObject*>(nested.blocks),
            qstr(r.call_id),
            r.kind,
            QVariant::fromValue<QObject*>(nested.lines),
            qstr(r.output),
            r.status,
            r.streaming,
            qstr(r.target),
            qstr(r.text),
            qstr(r.time),
            qstr(r.tool)};
}

void ItemsModel::reset(std::vector<view::ItemRow> rows) {
    // The old nested models are set aside because the shown rows still point to them; they are
    // released only after model_ has its new rows.
    std::vector<Nested> old = std::move(nested_);
    nested_.clear();
    QList<ui::ListModel::Row> values;
    for (const view::ItemRow& row : rows) {
        nested_.push_back(make_nested(row));
        values.append(fields(row, nested_.back()));
    }
    rows_ = std::move(rows);
    model_->reset(std::move(values));
    for (const Nested& n : old) {
        n.blocks->deleteLater();
        n.lines->deleteLater();
    }
}

// An index past the end is ignored. The row keeps its nested models, so views bound to them see
// single changes instead of a new list.
void ItemsModel::set(std::size_t index, view::ItemRow row) {
    if (index >= rows_.size())
        return;
    const Nested& nested = nested_[index];
    sync_by_position(*nested.blocks, rows_[index].blocks, row.blocks, block_fields);
    sync_by_position(*nested.lines, rows_[index].lines, row.lines, line_fields);
    model_->set(static_cast<int>(index), fields(row, nested));
    // Replaced last, since both syncs above compare against the old row.
    rows_[index] = std::move(row);
}

void ItemsModel::append(view::ItemRow row) {
    nested_.push_back(make_nested(row));
    // rows_ has not grown yet, so its size is the new row's position.
    model_->insert(static_cast<int>(rows_.size()), {fields(row, nested_.back())});
    rows_.push_back(std::move(row));
}

}  // namespace orilo::app
