/*
 * A BandRows is laid over a ListModel and shows those source rows that fall between a top and a
 * bottom edge. The tests move the edges or change the source, then read the ids the band gives
 * out. They also watch its signals, since a row that stays shown has to stay the same row for a
 * view holding an index to it. Two exceptions to the geometry are covered: a row being edited and
 * a row held by id both stay shown outside the edges.
 */
#include "ui/band_rows.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <functional>
#include <memory>

#include "ui/list_model.h"

namespace orilo::ui {
namespace {

// A row named by one letter, `height` tall at `y`.
ListModel::Row card(char id, double y, double height = 50, bool editing = false) {
    return {QString(QChar::fromLatin1(id)), y, height, editing};
}

// Rows a to h, 100 apart, 50 tall: a at 0, b at 100, ... h at 700.
QList<ListModel::Row> column_of_cards() {
    QList<ListModel::Row> rows;
    for (int i = 0; i < 8; ++i)
        rows.append(card(char('a' + i), i * 100.0));
    return rows;
}

// The ids of the rows shown, in order.
QString shown_of(const BandRows& band) {
    QString ids;
    const int id = band.roleNames().key("id");
    for (int i = 0; i < band.rowCount(); ++i)
        ids += band.data(band.index(i, 0), id).toString();
    return ids;
}

// Rows a to h in a band from 150 to 420 (c, d, e), checked by the model tester from then on.
struct BandOverCToE {
    // Members are destroyed from the last up: the tester stops watching first, then the band goes,
    // then the source the band points to.
    ListModel source;
    BandRows band;
    std::unique_ptr<QAbstractItemModelTester> tester;

    // The edges are set before the source. Row b covers 100 to 150 and only touches the top edge
    // at 150, so it is out. Row e starts at 400, above the bottom edge at 420, so it is in
    // although it ends at 450.
    BandOverCToE() : source({"id", "y", "height", "editing"}, column_of_cards()) {
        band.set_top(150);
        band.set_bottom(420);
        band.set_source(&source);
        tester = std::make_unique<QAbstractItemModelTester>(
            &band, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
};

TEST(BandRows, ShowsTheRowsInTheBandKeepingThoseItStillShows) {
    struct Case {
        const char* what;
        double top, bottom;
        const char* shown;
    };
    // Overlap decides, not full containment. With edges 250 and 310, c ends exactly at 250 and is
    // out, while d starts at 300 and is in though it runs on to 350. Edges 155 and 195 fall in the
    // gap between b and c, so nothing is shown.
    const Case cases[] = {
        {"down a row", 250, 520, "def"},   {"up a row", 50, 320, "bcd"},
        {"wider", -100, 1000, "abcdefgh"}, {"a row's top only", 250, 310, "d"},
        {"far away", 590, 800, "gh"},      {"between rows", 155, 195, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BandOverCToE shown;
        ASSERT_EQ(shown_of(shown.band), "cde");
        // Row 1 of c, d, e is d. A persistent index follows its row through inserts and removals
        // around it, but turns invalid if the band drops the row and adds it again.
        const QPersistentModelIndex d = shown.band.index(1, 0);
        QSignalSpy reset(&shown.band, &BandRows::modelReset);

        // The edges move one at a time, so the band passes through an in-between state. For "far
        // away" the top is briefly 590 while the bottom is still 420. Where d is expected at the
        // end, it has to survive that state too.
        shown.band.set_top(c.top);
        shown.band.set_bottom(c.bottom);
        EXPECT_EQ(shown_of(shown.band), QString::fromLatin1(c.shown));
        EXPECT_EQ(shown.band.count(), shown.band.rowCount());
        EXPECT_EQ(reset.count(), 0);
        // A row still shown is the same row of the list.
        if (QString::fromLatin1(c.shown).contains('d')) {
            EXPECT_EQ(d.data(shown.band.roleNames().key("id")).toString(), "d");
        }
    }
}

TEST(BandRows, FollowsTheModelsOwnChanges) {
    struct Case {
        const char* what;
        std::function<void(ListModel&)> change;
        const char* shown;
    };
    // Rows keep the order of the model, not of their heights: h set to 180 lies above c at 200 but
    // is still listed last, as "cdeh". Row a at 0 is outside the band, and appears only because
    // its editing flag is set.
    const Case cases[] = {
        {"a row inserted in the band", [](ListModel& m) { m.insert(3, {card('x', 260)}); }, "cxde"},
        {"a row inserted away from it", [](ListModel& m) { m.insert(0, {card('x', 900)}); }, "cde"},
        {"a shown row removed", [](ListModel& m) { m.remove(3, 1); }, "ce"},
        {"rows removed around it", [](ListModel& m) { m.remove(0, 2); }, "cde"},
        {"a row moved into the band", [](ListModel& m) { m.set(7, card('h', 180)); }, "cdeh"},
        {"a row moved out of it", [](ListModel& m) { m.set(3, card('d', 900)); }, "ce"},
        {"a row far away edited", [](ListModel& m) { m.set(0, card('a', 0, 50, true)); }, "acde"},
        {"shown rows reordered", [](ListModel& m) { m.move(4, 1, 1); }, "ecd"},
        {"a row not shown reordered", [](ListModel& m) { m.move(7, 1, 0); }, "cde"},
        {"reset",
         [](ListModel& m) {
             m.reset({card('y', 200), card('z', 1000)});
         },
         "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BandOverCToE shown;
        c.change(shown.source);
        EXPECT_EQ(shown_of(shown.band), QString::fromLatin1(c.shown));
        // Each model row is found where it is shown.
        const int id = shown.source.roleNames().key("id");
        for (int i = 0; i < shown.source.rowCount(); ++i) {
            // The answer is a row number within the band. A negative one is taken to mean that the
            // model row is not shown, and is passed over.
            const int at = shown.band.shown_row(i);
            if (at >= 0) {
                EXPECT_EQ(shown.band.data(shown.band.index(at, 0), id),
                          shown.source.data(shown.source.index(i, 0), id));
            }
        }
    }
}

TEST(BandRows, AChangedRowIsToldAsChangedInPlace) {
    BandOverCToE shown;
    QSignalSpy changed(&shown.band, &BandRows::dataChanged);
    QSignalSpy removed(&shown.band, &BandRows::rowsRemoved);
    // Only the height differs, 60 instead of 50, so d stays in the band. It is row 3 of the model
    // but row 1 of the band, because a and b are not shown, and the signal has to carry the band's
    // number.
    shown.source.set(3, {QStringLiteral("d"), 300.0, 60.0, false});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(removed.count(), 0);
}

// A held row stays wherever the band goes; let go, it goes once the change that let it go is
// over, and a row the model removes is no longer held.
TEST(BandRows, AHeldRowStaysUntilLetGo) {
    BandOverCToE shown;
    shown.band.hold(QStringLiteral("c"), true);
    // Between 550 and 800 lie g and h; f ends exactly at 550 and is out. Row c, at 200, remains
    // solely because it is held.
    shown.band.set_top(550);
    shown.band.set_bottom(800);
    EXPECT_EQ(shown_of(shown.band), "cgh");

    shown.band.hold(QStringLiteral("c"), false);
    EXPECT_EQ(shown_of(shown.band), "cgh");
    // Letting go leaves the row in place until posted events are delivered. No event loop runs
    // here, so they are sent by hand.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown_of(shown.band), "gh");

    shown.band.hold(QStringLiteral("g"), true);
    shown.source.remove(6, 1);
    // The new row has the same id as the held one but lies at 0, outside the band. If the hold
    // outlived the removed row, g would still be listed here.
    shown.source.insert(6, {card('g', 0)});
    EXPECT_EQ(shown_of(shown.band), "h");
}

TEST(BandRows, RowsTheModelInsertsArriveTheOthersDoNot) {
    BandOverCToE shown;
    std::vector<bool> arriving;
    // The flag is read inside the signal because it describes the insertion under way; after the
    // changes it is down again, as the last check shows.
    QObject::connect(&shown.band, &BandRows::rowsInserted,
                     [&] { arriving.push_back(shown.band.arriving()); });
    // Three ways into the band: x is new in the model, the lower edge reaches down past f at 500,
    // and h, now at index 8 because of x, changes its height to 300. The first alone counts as
    // arriving.
    shown.source.insert(0, {card('x', 200)});
    shown.band.set_bottom(600);
    shown.source.set(8, card('h', 300));
    EXPECT_EQ(arriving, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(shown.band.arriving());
}

}  // namespace
}  // namespace orilo::ui
