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
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <vector>

#include "ui/frame_budget.h"

namespace orilo::ui {

// The rows of a model that lie in a band of heights, for a list that makes an item only for the
// rows near its view while they stand anywhere in the model's order (the cards of a board). A
// row lies in the band when its `y` to `y + height` meets `top` to `bottom`; a row whose
// `editing` is true, or one held (by its `id`), is shown wherever it is. The rows shown keep
// the model's order and roles. Moving the band or changing a row adds and removes only the rows
// that come and go, so the items of the rows it keeps stay; the model's own changes are
// followed row by row. With a `budget`, the rows that the band brings outside the view
// (the `view_height` from `view_top`) come over the next frames, nearest the view first, within
// each frame's time: showing the list or a far scroll makes at once only what the view shows.
class BandRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE set_source NOTIFY sourceChanged)
    Q_PROPERTY(double top READ top WRITE set_top NOTIFY bandChanged)
    Q_PROPERTY(double bottom READ bottom WRITE set_bottom NOTIFY bandChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(double view_top READ view_top WRITE set_view_top NOTIFY viewChanged)
    Q_PROPERTY(double view_height READ view_height WRITE set_view_height NOTIFY viewChanged)
    Q_PROPERTY(orilo::ui::FrameBudget* budget READ budget WRITE set_budget NOTIFY budgetChanged)
    // The model's rows, shown or not.
    Q_PROPERTY(int source_count READ source_count NOTIFY sourceCountChanged)

  public:
    explicit BandRows(QObject* parent = nullptr);

    QAbstractItemModel* source() const { return source_; }
    void set_source(QAbstractItemModel* source);
    double top() const { return top_; }
    void set_top(double top);
    double bottom() const { return bottom_; }
    void set_bottom(double bottom);
    int count() const { return int(shown_.size()); }
    double view_top() const { return view_top_; }
    void set_view_top(double top);
    double view_height() const { return view_height_; }
    void set_view_height(double height);
    FrameBudget* budget() const { return budget_; }
    void set_budget(FrameBudget* budget);
    int source_count() const { return source_ ? source_->rowCount() : 0; }

    // Keeps the row with this id shown wherever it is, or lets it go (then it goes once the
    // current change is over, when it is out of the band).
    Q_INVOKABLE void hold(const QString& id, bool held);
    // Where the model's row stands among the rows shown; -1 when it is not shown.
    Q_INVOKABLE int shown_row(int source_row) const;
    // Whether the rows shown now came with the model's own insertion (rather than by the band
    // or a hold), for items that greet a new row.
    Q_INVOKABLE bool arriving() const { return arriving_; }
    // The model's row shown at a row of this list.
    Q_INVOKABLE int source_row(int shown_row) const;

    // The keyboard's reading order over the lanes the rows lie in (their tops, in the lanes'
    // order) and every model row, shown or not: each lane, then the rows whose `y` falls in
    // it, by `column`, then `y`. A place is a position in that order; kept until the model or
    // the lanes change.
    Q_INVOKABLE int lane_place(const QList<double>& lane_tops, int lane);
    Q_INVOKABLE int row_place(const QList<double>& lane_tops, int source_row);
    // What stands at a place: {"lane": index} or {"row": source row, "y": y, "height": height};
    // empty past the end.
    Q_INVOKABLE QVariantMap at_place(const QList<double>& lane_tops, int place);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  signals:
    void sourceChanged();
    void bandChanged();
    void countChanged();
    void viewChanged();
    void budgetChanged();
    void sourceCountChanged();

  private:
    void follow(QAbstractItemModel* source);
    void let_go();
    void read_roles();
    void fill();
    bool wanted(int source_row) const;
    int position_of(int source_row) const;
    // Shows exactly the wanted rows, adding and removing runs; those that may wait for a frame
    // wait.
    void update_all();
    bool may_wait(int source_row) const;
    void wait_for(const std::vector<int>& source_rows);
    // In a frame: shows the waiting rows that are still wanted while the frame's time lasts.
    void take_waiting();
    // The view moved: the waiting rows it now meets come at once.
    void take_in_view();
    void show_waiting(int source_row);
    void update_one(int source_row);
    void insert_run(int at, const std::vector<int>& source_rows);
    void remove_run(int from, int to);

    void inserted(const QModelIndex& parent, int first, int last);
    void about_to_remove(const QModelIndex& parent, int first, int last);
    void about_to_move(const QModelIndex& parent, int first, int last, const QModelIndex& to,
                       int destination);
    void moved();
    void changed(const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles);
    void reset();
    void read_order(const QList<double>& lane_tops);

    QAbstractItemModel* source_ = nullptr;
    QList<QMetaObject::Connection> connections_;
    int y_role_ = -1;
    int height_role_ = -1;
    int editing_role_ = -1;
    int id_role_ = -1;
    int column_role_ = -1;
    double top_ = 0;
    double bottom_ = 0;
    // The model's rows shown, in the model's order.
    std::vector<QPersistentModelIndex> shown_;
    double view_top_ = 0;
    double view_height_ = 0;
    QPointer<FrameBudget> budget_;
    QMetaObject::Connection frame_;
    // Rows in the band not shown yet, nearest the view first.
    std::vector<QPersistentModelIndex> waiting_;
    QSet<QString> held_;
    bool moving_ = false;
    bool arriving_ = false;
    // The reading order: a lane as -(index + 1), a row as its source row; and each one's place.
    bool order_stale_ = true;
    QList<double> order_tops_;
    std::vector<int> order_;
    std::vector<int> row_places_;
    std::vector<int> lane_places_;
};

}  // namespace orilo::ui
