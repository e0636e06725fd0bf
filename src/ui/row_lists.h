#pragma once

#include <QQuickItem>
#include <functional>

namespace orilo::ui {

// Lists that make only the rows near their view: a ListView, or an item with the functions
// `keyboard_made(index)` (whether its row is made, or needs no making as nothing in it takes
// Tab) and `keyboard_make(index)`, whose child items with an `index` are its rows (and
// `row_count` their number, where only some rows have items). A ListView may have
// `keyboard_make(index)` too, to be moved to a row in its own way.

bool is_row_list(const QQuickItem* item);

// Places the rows a ListView has made since it last laid them out, so their places are true.
void lay_out_rows(QQuickItem* list);

// A row's index, or -1 for an item that is no row.
int row_index(const QQuickItem* item);

// How many rows the list has, made or not.
int row_count(QQuickItem* list);

bool row_made(QQuickItem* list, int index);

// Makes the row (the list moves to it where it must); its item, or null when none was made.
QQuickItem* make_row(QQuickItem* list, int index);

// Where the item inside the list stands among its rows: the index of the row that holds it,
// -1 for what comes before the first row (a header), the count for what comes after the last
// (a footer). `row` is set to the row's item when one holds it.
int row_place(QQuickItem* list, const QQuickItem* item, QQuickItem** row = nullptr);

// The first row not made on the way from `from` to `to` (places between rows may be
// fractional, and infinite for "from the very start" or "to the very end"), forward or back;
// -1 when every row on the way is made.
int first_row_to_make(double from, double to, int count, bool forward,
                      const std::function<bool(int)>& made);

}  // namespace orilo::ui
