#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>

namespace orilo::ui {

// A list model of rows whose fields are exposed to QML by role name, in the order of roles().
// Kept models are changed row by row (a set row keeps its delegate and reports only the roles
// that changed); replaced models are simply new ListModels.
class ListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    using Row = QVariantList;  // one value per role

    explicit ListModel(QList<QByteArray> roles = {}, QList<Row> rows = {},
                       QObject* parent = nullptr);

    const QList<QByteArray>& roles() const { return roles_; }
    int count() const { return static_cast<int>(rows_.size()); }
    const Row& row(int index) const;

    void reset(QList<Row> rows);
    void set(int index, Row row);
    // The same, when only the values at `columns` can differ from the row's.
    void set(int index, Row row, const QList<qsizetype>& columns);
    void insert(int index, QList<Row> rows);
    void remove(int index, int count);
    // Moves count rows from index `from` so that the first lands at index `to` of the result.
    void move(int from, int count, int to);

    // A copy of one row as a map from role name to value, for QML that keeps a row.
    Q_INVOKABLE QVariantMap get(int index) const;
    // One role of one row; undefined for an unknown row or role.
    Q_INVOKABLE QVariant value(int index, const QString& role) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void countChanged();

  private:
    void check_row(const Row& row) const;
    void check_index(int index, int last, const char* what) const;

    QList<QByteArray> roles_;
    QList<Row> rows_;
};

}  // namespace orilo::ui
