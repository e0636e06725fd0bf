/*
 * Derives the shape of each known row type by running its role list on a default-made row, so
 * names, defaults and types follow the app's own declarations and need no second list here.
 * row_shape picks the role list by type name, shape_of reads the values it gives, and
 * qml_type_name spells their types.
 */
#include "row_shapes.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <utility>

#include "app/row_variants.h"

namespace orilo::ui {

namespace {

template <typename Row>
RowShape shape_of(const RowRoles<Row>& roles, QVariantMap child_types = {}) {
    RowShape shape;
    shape.child_types = std::move(child_types);
    // Owns the child models made for the default row and deletes them on return, which is why none
    // of them may be left in the shape.
    QObject owner;
    const Row row{};
    const ListModel::Row values = roles.values(row, roles.make_children(row, &owner));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString name = QString::fromUtf8(roles.names()[i]);
        QVariant value = values[i];
        if (auto* child = qobject_cast<ListModel*>(value.value<QObject*>())) {
            QStringList child_roles;
            for (const QByteArray& role : child->roles())
                child_roles.append(QString::fromUtf8(role));
            // The live child is swapped for its description, with its roles and no rows, the form
            // from which fixture_model can build a new one.
            value = QVariantMap{{QStringLiteral("roles"), child_roles},
                                {QStringLiteral("rows"), QVariantList{}}};
            shape.types.insert(name, QStringLiteral("var"));
        } else {
            shape.types.insert(name, qml_type_name(value.metaType()));
        }
        shape.roles.append(name);
        shape.defaults.insert(name, value);
    }
    return shape;
}

}  // namespace

std::optional<RowShape> row_shape(const QString& type) {
    // The table holds functions, so a shape is built anew at each lookup and a type that is never
    // asked for costs nothing. Only item names the row types of its children.
    static const QHash<QString, std::function<RowShape()>> shapes = {
        {QStringLiteral("item"),
         [] {
             return shape_of(app::item_roles(),
                             {{QStringLiteral("blocks"), QStringLiteral("block")},
                              {QStringLiteral("lines"), QStringLiteral("line")}});
         }},
        {QStringLiteral("block"), [] { return shape_of(app::block_roles()); }},
        {QStringLiteral("line"), [] { return shape_of(app::line_roles()); }},
        {QStringLiteral("card"), [] { return shape_of(app::card_roles()); }},
        {QStringLiteral("conversation"), [] { return shape_of(app::conversation_roles()); }},
        {QStringLiteral("lane"), [] { return shape_of(app::lane_roles()); }},
        {QStringLiteral("usage"), [] { return shape_of(app::usage_roles()); }},
        {QStringLiteral("language"), [] { return shape_of(app::language_roles()); }},
        {QStringLiteral("recent_folder"), [] { return shape_of(app::recent_folder_roles()); }},
        {QStringLiteral("project_filter"), [] { return shape_of(app::project_filter_roles()); }},
        {QStringLiteral("running_command"), [] { return shape_of(app::running_command_roles()); }},
    };
    const auto found = shapes.find(type);
    if (found == shapes.end())
        return std::nullopt;
    return (*found)();
}

QString qml_type_name(QMetaType type) {
    switch (type.id()) {
        case QMetaType::QString:
            return QStringLiteral("string");
        case QMetaType::Int:
            return QStringLiteral("int");
        case QMetaType::Bool:
            return QStringLiteral("bool");
        case QMetaType::Double:
            return QStringLiteral("real");
        case QMetaType::QVariant:
            return QStringLiteral("var");
        default:
            // A type without a QML spelling here keeps its C++ name.
            return QString::fromLatin1(type.name());
    }
}

}  // namespace orilo::ui
