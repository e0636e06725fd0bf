#pragma once

// List models built from fixture data (JSON files, or plain JavaScript values in QML tests),
// shaped as the core's models are: one value per role, and nested lists inside a row (an
// answer's blocks, an approval's lines, a lane's counts) as child models owned by the row's
// model.
//
// A model is {"roles": ["id", "title", ...], "rows": [row, ...]}. A row is either a list of
// values in role order, or an object by role name (a role left out reads as undefined). A
// value that is itself a model, {"roles": [...], "rows": [...]}, becomes a child model.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "runtime/result.h"
#include "ui/list_model.h"

namespace orilo::ui {

Result<ListModel*, QString> fixture_model(const QVariantMap& shape, QObject* parent);
Result<ListModel*, QString> fixture_model(const QStringList& roles, const QVariantList& rows,
                                          QObject* parent);

// Sets one row. A nested model whose roles stay the same is kept and brought to the new rows by
// position (changed rows set, the rest added or removed at the end), as the core keeps them.
Status<QString> set_fixture_row(ListModel& model, int index, const QVariant& row);
Status<QString> insert_fixture_rows(ListModel& model, int index, const QVariantList& rows);
// Replaces every row at once, as the core does when a transcript has been read.
Status<QString> reset_fixture_rows(ListModel& model, const QVariantList& rows);

}  // namespace orilo::ui
