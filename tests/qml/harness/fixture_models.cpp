/*
 * Turns fixture descriptions into live ListModels and applies later changes to them. Roles and
 * rows are checked first, then a nested description in a row is built by the same path again, so
 * models can nest to any depth. A child built here is parented to the model whose row holds it,
 * which is also how a later row change tells its own children from foreign objects. Errors come
 * back as messages in the result, and new rows are built in full before they enter a model.
 */
#include "fixture_models.h"

#include <QJSValue>
#include <algorithm>

namespace orilo::ui {

namespace {

// A value handed over from JavaScript as it is.
QVariant plain(const QVariant& value) {
    // Values from a QML test can arrive wrapped in QJSValue; unwrapped here, they show the list,
    // map or string type that the later metaType checks look for.
    return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant()
                                                               : value;
}

bool is_model(const QVariant& value) {
    return value.metaType().id() == QMetaType::QVariantMap &&
           value.toMap().contains(QStringLiteral("roles"));
}

Result<QList<QByteArray>, QString> roles_of(const QVariant& value) {
    if (value.metaType().id() != QMetaType::QVariantList &&
        value.metaType().id() != QMetaType::QStringList)
        return fail(QStringLiteral("a model's roles must be a list of names"));
    QList<QByteArray> roles;
    for (const QVariant& role : value.toList()) {
        if (role.metaType().id() != QMetaType::QString || role.toString().isEmpty())
            return fail(QStringLiteral("a model's roles must be a list of names"));
        roles.append(role.toString().toUtf8());
    }
    return roles;
}

// The values of one row in role order, nested models still as their descriptions.
Result<QVariantList, QString> values_of(const QList<QByteArray>& roles, const QVariant& given) {
    const QVariant row = plain(given);
    if (row.metaType().id() == QMetaType::QVariantList) {
        QVariantList values;
        for (const QVariant& value : row.toList())
            values.append(plain(value));
        if (values.size() != roles.size())
            return fail(QStringLiteral("a row has %1 values for %2 roles")
                            .arg(values.size())
                            .arg(roles.size()));
        return values;
    }
    if (row.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap by_name = row.toMap();
        QVariantList values;
        // Walking the roles and not the map puts the values in role order: for roles id and title,
        // {title: "T"} gives an invalid value followed by "T".
        for (const QByteArray& role : roles)
            values.append(plain(by_name.value(QString::fromUtf8(role))));
        // The walk over the roles cannot see a surplus key, so a misspelt role name is caught by
        // this second pass.
        for (auto it = by_name.begin(); it != by_name.end(); ++it) {
            if (!roles.contains(it.key().toUtf8()))
                return fail(
                    QStringLiteral("a row names \"%1\", which is not a role").arg(it.key()));
        }
        return values;
    }
    return fail(QStringLiteral("a row must be a list of values or an object by role name"));
}

// A row with its nested models made, owned by owner.
Result<ListModel::Row, QString> built_row(const QList<QByteArray>& roles, const QVariant& row,
                                          QObject* owner) {
    auto values = values_of(roles, row);
    if (!values)
        return fail(values.error());
    for (QVariant& value : *values) {
        if (!is_model(value))
            continue;
        auto child = fixture_model(value.toMap(), owner);
        if (!child)
            return fail(child.error());
        value = QVariant::fromValue<QObject*>(*child);
    }
    return std::move(values).value();
}

Result<QList<ListModel::Row>, QString> built_rows(const QList<QByteArray>& roles,
                                                  const QVariantList& rows, QObject* owner) {
    QList<ListModel::Row> out;
    for (const QVariant& row : rows) {
        auto built = built_row(roles, row, owner);
        if (!built)
            return fail(built.error());
        out.append(std::move(built).value());
    }
    return out;
}

ListModel* child_model(const QVariant& value) {
    return qobject_cast<ListModel*>(value.value<QObject*>());
}

// Brings a kept child model to rows by position.
Status<QString> sync_child(ListModel& child, const QVariantList& rows) {
    // A child of 3 rows brought to 5 has rows 0 to 2 set and 2 inserted at 3; one of 5 brought to
    // 3 has rows 3 and 4 removed. Setting goes through set_fixture_row, so models nested deeper
    // are kept in the same way.
    const int common = std::min(child.count(), static_cast<int>(rows.size()));
    for (int i = 0; i < common; ++i) {
        if (auto set = set_fixture_row(child, i, rows[i]); !set)
            return set;
    }
    if (child.count() > common)
        child.remove(common, child.count() - common);
    return insert_fixture_rows(child, common, rows.mid(common));
}

Result<ListModel*, QString> made_model(QList<QByteArray> roles, const QVariantList& rows,
                                       QObject* parent) {
    // Made empty first, because the children built for its rows need it as their parent. The roles
    // have been moved into it by then and are read back from the model.
    auto* model = new ListModel(std::move(roles), {}, parent);
    auto built = built_rows(model->roles(), rows, model);
    if (!built) {
        // Takes along the children already built for earlier rows, which it owns.
        delete model;
        return fail(built.error());
    }
    model->reset(std::move(built).value());
    return model;
}

}  // namespace

Result<ListModel*, QString> fixture_model(const QVariantMap& shape, QObject* parent) {
    auto roles = roles_of(shape.value(QStringLiteral("roles")));
    if (!roles)
        return fail(roles.error());
    // Missing rows are allowed and give an empty model, while a present value of another type is
    // an error.
    const QVariant rows = shape.value(QStringLiteral("rows"));
    if (rows.isValid() && rows.metaType().id() != QMetaType::QVariantList)
        return fail(QStringLiteral("a model's rows must be a list"));
    return made_model(std::move(roles).value(), rows.toList(), parent);
}

Result<ListModel*, QString> fixture_model(const QStringList& roles, const QVariantList& rows,
                                          QObject* parent) {
    auto names = roles_of(QVariant(roles));
    if (!names)
        return fail(names.error());
    return made_model(std::move(names).value(), rows, parent);
}

Status<QString> set_fixture_row(ListModel& model, int index, const QVariant& row) {
    if (index < 0 || index >= model.count())
        return fail(
            QStringLiteral("no row %1 in a model of %2 rows").arg(index).arg(model.count()));
    auto values = values_of(model.roles(), row);
    if (!values)
        return fail(values.error());
    // Still the old row: model.set() comes last, so the children in use can be looked up by
    // position here.
    const ListModel::Row& current = model.row(index);
    QList<QObject*> replaced;
    for (qsizetype i = 0; i < values->size(); ++i) {
        QVariant& value = (*values)[i];
        if (!is_model(value))
            continue;
        const QVariantMap shape = value.toMap();
        auto roles = roles_of(shape.value(QStringLiteral("roles")));
        if (!roles)
            return fail(roles.error());
        ListModel* kept = child_model(current[i]);
        // A child is reused only when this model owns it and its role list is equal, order
        // included; rows are positional, so another order needs a new model.
        if (kept && kept->parent() == &model && kept->roles() == *roles) {
            if (auto synced = sync_child(*kept, shape.value(QStringLiteral("rows")).toList());
                !synced)
                return synced;
            value = QVariant::fromValue<QObject*>(kept);
            continue;
        }
        auto made = fixture_model(shape, &model);
        if (!made)
            return fail(made.error());
        value = QVariant::fromValue<QObject*>(*made);
        if (kept && kept->parent() == &model)
            replaced.append(kept);
    }
    // The new pointers go in before the old children are released, so the row never refers to a
    // deleted model. deleteLater() waits for the event loop, which lets code still running with
    // the old model finish.
    model.set(index, std::move(values).value());
    for (QObject* old : replaced)
        old->deleteLater();
    return Unit{};
}

Status<QString> insert_fixture_rows(ListModel& model, int index, const QVariantList& rows) {
    if (index < 0 || index > model.count())
        return fail(QStringLiteral("cannot insert at %1 in a model of %2 rows")
                        .arg(index)
                        .arg(model.count()));
    auto built = built_rows(model.roles(), rows, &model);
    if (!built)
        return fail(built.error());
    model.insert(index, std::move(built).value());
    return Unit{};
}

Status<QString> reset_fixture_rows(ListModel& model, const QVariantList& rows) {
    // Built in full before the reset, so a bad row leaves the present rows in place.
    auto built = built_rows(model.roles(), rows, &model);
    if (!built)
        return fail(built.error());
    model.reset(std::move(built).value());
    return Unit{};
}

}  // namespace orilo::ui
