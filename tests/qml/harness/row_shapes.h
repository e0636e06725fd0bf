#pragma once

// The core's row types as the QML tests see them, read from the same role lists the core's
// models are made from: each role's name, its default value and its QML type.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace orilo::ui {

struct RowShape {
    QStringList roles;  // in the models' role order
    // A default-made row by role name; a child role as an empty {roles, rows} model.
    QVariantMap defaults;
    // By role name: "string", "int", "bool", "real", or "var" for a child model.
    QVariantMap types;
    // The row type of each child role's rows, where it is one of those below.
    QVariantMap child_types;
};

// "item", "block", "line", "card", "conversation", "lane", "usage", "language",
// "recent_folder", "project_filter" or "running_command"; nothing for another name.
std::optional<RowShape> row_shape(const QString& type);

// The QML type name of a value the core's rows hold, as the row mirrors declare it.
QString qml_type_name(QMetaType type);

}  // namespace orilo::ui
