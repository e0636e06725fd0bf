#pragma once

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "ui/block_rooms.h"
#include "ui/frame_budget.h"
#include "ui/plain_text_measure.h"
#include "ui/row_window.h"

namespace orilo::ui {

// Places the Markdown blocks of an answer one below the other (`BlockPlacer` in QML) and
// chooses the blocks near the view that get items. It owns every block's room (height and
// spacing below), made, measured or guessed: a block without an item takes the height its
// text measures at the list's width, guessed at first from its length and lines, then
// measured while the frame's budget lasts, the newest first. Known rooms are kept in `kept`
// ({blocks, width, streaming, rooms}, held by the list's owner), so a list made again for the
// same blocks at the same width takes them at once.
class BlockPlacer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The run of the answer's blocks that have items; its source is every block.
    Q_PROPERTY(orilo::ui::RowWindow* rows READ rows WRITE set_rows NOTIFY rowsChanged)
    Q_PROPERTY(orilo::ui::FrameBudget* budget READ budget WRITE set_budget NOTIFY budgetChanged)
    Q_PROPERTY(qreal width READ width WRITE set_width NOTIFY widthChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE set_spacing NOTIFY spacingChanged)
    Q_PROPERTY(bool streaming READ streaming WRITE set_streaming NOTIFY streamingChanged)
    Q_PROPERTY(QJSValue kept READ kept WRITE set_kept NOTIFY keptChanged)
    // The part of the list the view shows, in the list's coordinates.
    Q_PROPERTY(qreal view_top READ view_top WRITE set_view_top NOTIFY viewChanged)
    Q_PROPERTY(qreal view_bottom READ view_bottom WRITE set_view_bottom NOTIFY viewChanged)
    // How each kind of block lays out its text: the font measuring it, how much narrower than
    // the list and how much higher it is.
    Q_PROPERTY(orilo::ui::PlainTextMeasure* body_measure MEMBER body_measure_)
    Q_PROPERTY(orilo::ui::PlainTextMeasure* heading_measure MEMBER heading_measure_)
    Q_PROPERTY(orilo::ui::PlainTextMeasure* code_measure MEMBER code_measure_)
    Q_PROPERTY(qreal quote_inset MEMBER quote_inset_)
    Q_PROPERTY(qreal code_inset MEMBER code_inset_)
    Q_PROPERTY(qreal code_padding MEMBER code_padding_)
    Q_PROPERTY(qreal labelled_code_padding MEMBER labelled_code_padding_)
    // The list's height once a change is over (a change of many blocks moves the list once).
    Q_PROPERTY(qreal height READ height NOTIFY heightChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Told when the tops of blocks change: the items' places bind to it.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(qreal margin READ margin CONSTANT)
    // Blocks whose rooms are guesses, and one more while items near the view wait.
    Q_PROPERTY(int waiting_count READ waiting_count NOTIFY waitingChanged)

  public:
    // Blocks this far beyond the view have items too; more than this many beyond the view
    // get theirs over the next frames.
    static constexpr double kMargin = 1200;
    static constexpr int kBlocksAtOnce = 8;
    static constexpr int kViewAtOnce = 64;
    // How far the blocks measured in one frame may move the ones after them, all told: the
    // message list lets go of rows it finds moved far from its view and makes them again.
    static constexpr double kShiftPerFrame = 300;

    explicit BlockPlacer(QObject* parent = nullptr);

    RowWindow* rows() const { return rows_; }
    void set_rows(RowWindow* rows);
    FrameBudget* budget() const { return budget_; }
    void set_budget(FrameBudget* budget);
    qreal width() const { return width_; }
    void set_width(qreal width);
    qreal spacing() const { return spacing_; }
    void set_spacing(qreal spacing);
    bool streaming() const { return streaming_; }
    void set_streaming(bool streaming);
    QJSValue kept() const { return kept_; }
    void set_kept(const QJSValue& kept);
    qreal view_top() const { return view_top_; }
    void set_view_top(qreal top);
    qreal view_bottom() const { return view_bottom_; }
    void set_view_bottom(qreal bottom);
    qreal height() const { return height_; }
    int count() const { return rooms_.count(); }
    int revision() const { return revision_; }
    int waiting_count() const { return waiting_count_; }
    qreal margin() const { return kMargin; }

    // The top of block `index` in the list.
    Q_INVOKABLE qreal top(int index) const;
    // The room block `index` takes now, made or not; 0 for one the list does not have.
    Q_INVOKABLE qreal room(int index) const;
    Q_INVOKABLE bool known(int index) const;
    // A made block's room, as it stands now.
    Q_INVOKABLE void set_made_room(int index, qreal room, bool known);
    // Gives block `index` an item, near the view or not, until the view reaches it.
    Q_INVOKABLE void make_for_keyboard(int index);
    // The room a block of this kind is guessed to take from its text's length and lines, and
    // the room it measures to take, at the list's width.
    Q_INVOKABLE qreal guessed_room(int kind, int length, int lines) const;
    Q_INVOKABLE qreal measured_room(int kind, const QString& text, const QString& language) const;

    void classBegin() override {}
    void componentComplete() override;

  signals:
    void rowsChanged();
    void budgetChanged();
    void widthChanged();
    void spacingChanged();
    void streamingChanged();
    void keptChanged();
    void viewChanged();
    void heightChanged();
    void countChanged();
    void revisionChanged();
    void waitingChanged();
    // The blocks were counted again: the made ones tell their rooms again.
    void recounted();

  private:
    struct Shape {
        const PlainTextMeasure* measure = nullptr;
        qreal inset = 0;
        qreal padding = 0;
    };
    Shape shape(int kind, bool labelled) const;
    qreal measured_room(int index) const;

    void inserted(int first, int last);
    void removed(int first, int last);
    void changed(int first, int last);
    void add_from(int from);
    void add(int first, int last);
    bool pending(int index) const;
    qreal pending_room(int index) const;
    void count_again();
    void settle();
    void show_height();
    void moved();
    void count_waiting();
    bool shown(int index) const;

    void place();
    void place_once();
    void frame();
    void measure_waiting();
    void measure_again();

    bool kept_valid() const;
    qreal kept_room(int index) const;
    void keep(int index);
    void forget(int index);
    void forget_from(int index);

    QPointer<RowWindow> rows_;
    QPointer<FrameBudget> budget_;
    QList<QMetaObject::Connection> connections_;
    qreal width_ = 0;
    qreal spacing_ = 10;
    bool streaming_ = false;
    QJSValue kept_;
    qreal view_top_ = -1e9;
    qreal view_bottom_ = 1e9;
    PlainTextMeasure* body_measure_ = nullptr;
    PlainTextMeasure* heading_measure_ = nullptr;
    PlainTextMeasure* code_measure_ = nullptr;
    qreal quote_inset_ = 0;
    qreal code_inset_ = 0;
    qreal code_padding_ = 0;
    qreal labelled_code_padding_ = 0;

    BlockRooms rooms_;
    // Blocks whose rooms are guesses, measured from the back.
    std::vector<int> waiting_;
    qreal height_ = 0;
    int revision_ = 0;
    int waiting_count_ = 0;
    qreal measured_width_ = 0;
    int keyboard_row_ = -1;
    bool complete_ = false;
    bool measuring_ = false;
    bool making_later_ = false;
    bool placing_ = false;
    bool place_again_ = false;
};

}  // namespace orilo::ui
