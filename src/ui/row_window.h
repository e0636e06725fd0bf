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
#include <QString>
#include <QVariant>
#include <functional>

namespace orilo::ui {

// A run of a list model's rows, for a list that makes an item only for the rows near its view:
// the rows from `first` to `last` are shown, with the model's roles and `row`, each row's place
// in the model. Moving the run adds and removes rows at its ends only, so the items of the rows
// it keeps stay. Rows the model adds or removes move the run with the rows it shows; a reset,
// a move or a layout change of the model shows none.
class RowWindow : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE set_source NOTIFY sourceChanged)
    Q_PROPERTY(int first READ first NOTIFY shownChanged)
    Q_PROPERTY(int count READ count NOTIFY shownChanged)
    Q_PROPERTY(int source_count READ source_count NOTIFY sourceCountChanged)

  public:
    explicit RowWindow(QObject* parent = nullptr);

    QAbstractItemModel* source() const { return source_; }
    void set_source(QAbstractItemModel* source);
    int first() const { return first_; }
    int count() const { return count_; }
    int source_count() const;

    // Shows the model's rows from `first` to `last`, as far as the model has them; none when
    // `last` < `first`.
    Q_INVOKABLE void show(int first, int last);
    // One role of one of the model's rows, shown or not; undefined for an unknown row or role.
    Q_INVOKABLE QVariant source_value(int row, const QString& role) const;
    // For the model's rows from `first` to `last`: a whole-number role of each, and the length
    // and the lines of a text role of each (0 and 1 where a row has none), read in one call for
    // thousands of rows.
    Q_INVOKABLE QList<int> source_numbers(int first, int last, const QString& role) const;
    Q_INVOKABLE QList<int> source_lengths(int first, int last, const QString& role) const;
    Q_INVOKABLE QList<int> source_line_counts(int first, int last, const QString& role) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void sourceChanged();
    void shownChanged();
    void sourceCountChanged();
    // The model's own changes, told once the rows shown follow them.
    void source_inserted(int first, int last);
    void source_removed(int first, int last);
    void source_changed(int first, int last);
    void source_reset();

  private:
    enum class Pending { None, Insert, Remove, Shift, Reset };

    void follow(QAbstractItemModel* source);
    void let_go();
    void begin_reset();
    void end_reset();
    void remove_shown(int from, int to);
    void insert_shown(int from, int to);
    void announce();
    int row_role() const;
    QList<int> each_row(int first, int last, const QString& role,
                        const std::function<int(const QVariant&)>& read) const;

    void about_to_insert(const QModelIndex& parent, int first, int last);
    void inserted(const QModelIndex& parent);
    void about_to_remove(const QModelIndex& parent, int first, int last);
    void removed(const QModelIndex& parent);
    // Ends the insertion or removal pending (`shown_change`), or a shift of the run; the model's
    // rows from `moved_from` on now stand elsewhere in it.
    void end_change(Pending shown_change, int moved_from);
    void changed(const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles);

    QAbstractItemModel* source_ = nullptr;
    QList<QMetaObject::Connection> connections_;
    QHash<QString, int> role_ids_;
    int first_ = 0;
    int count_ = 0;
    Pending pending_ = Pending::None;
    // For a pending insertion or removal: the rows shown after it, and where the run starts.
    int pending_first_ = 0;
    int pending_count_ = 0;
    // The model's rows the change pending is about.
    int changing_first_ = 0;
    int changing_last_ = -1;
    int announced_first_ = 0;
    int announced_count_ = 0;
    int announced_source_count_ = 0;
};

}  // namespace orilo::ui
