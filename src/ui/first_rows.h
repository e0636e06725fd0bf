#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractItemModel>
#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QModelIndex>
#include <QObject>
#include <QVariant>

namespace orilo::ui {

// The first rows of a list model, for a list that makes an item for every row it is given:
// rows the model adds at the end of those shown are held until show_more lets them in, so a
// model that grows by thousands of rows at once can be made a few rows a frame. The rows shown
// are always the model's first ones. A change among them (a row set, rows added or removed
// there) is passed on at once; a move that reaches past them, a layout change or a reset
// starts again with none shown.
class FirstRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE set_source NOTIFY sourceChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int held READ held NOTIFY heldChanged)

  public:
    explicit FirstRows(QObject* parent = nullptr);

    QAbstractItemModel* source() const { return source_; }
    void set_source(QAbstractItemModel* source);
    // The rows shown.
    int count() const { return shown_; }
    // The model's rows not shown yet.
    int held() const;

    // Shows up to `rows` more rows, in one insertion; returns how many.
    Q_INVOKABLE int show_more(int rows);
    // One role of one of the model's rows, shown or held; undefined for an unknown row or
    // role.
    Q_INVOKABLE QVariant source_value(int row, const QString& role) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void sourceChanged();
    void countChanged();
    void heldChanged();

  private:
    // What the model has announced and not yet done.
    enum class Pending { None, Insert, Remove, Move, Reset };

    void follow(QAbstractItemModel* source);
    void let_go();
    void begin_reset();
    void end_reset();
    // Emits the count and held signals whose values changed since they were last emitted.
    void announce();

    void about_to_insert(const QModelIndex& parent, int first, int last);
    void inserted();
    void about_to_remove(const QModelIndex& parent, int first, int last);
    void removed();
    void about_to_move(const QModelIndex& from, int first, int last, const QModelIndex& to,
                       int row);
    void moved();
    void changed(const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles);

    QAbstractItemModel* source_ = nullptr;
    QList<QMetaObject::Connection> connections_;
    int shown_ = 0;
    Pending pending_ = Pending::None;
    int pending_rows_ = 0;
    int announced_count_ = 0;
    int announced_held_ = 0;
};

}  // namespace orilo::ui
