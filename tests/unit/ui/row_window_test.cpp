/*
 * Checks a model that shows one unbroken run of a source model's rows: what it shows after the run
 * is moved, after the source changes, and after the source is replaced or destroyed. The table
 * tests start each case from a fresh ShownCToE, apply one step and compare the letters from
 * shown_of() with a string, which covers contents and places together. Persistent indexes tell
 * rows that were kept from rows that were removed, and QAbstractItemModelTester aborts the run on
 * inconsistent change signals.
 */
#include "ui/row_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <memory>

#include "ui/list_model.h"

namespace orilo::ui {
namespace {

// Rows named by one letter each: "abc" is three rows a, b, c.
QList<ListModel::Row> rows_of(const char* ids) {
    // Each row holds a single value, to match the models here whose one role is "id"; an empty
    // string gives no rows.
    QList<ListModel::Row> rows;
    for (const char* id = ids; *id != '\0'; ++id)
        rows.append({QString(QChar::fromLatin1(*id))});
    return rows;
}

// The rows shown, each as its id; a row whose `row` is not its place in the model reads "?".
QString shown_of(const RowWindow& window, const ListModel& source) {
    QString ids;
    // roleNames() maps numbers to names, so key() looks a number up backwards. The source's number
    // is taken from its own table further down.
    const int id = window.roleNames().key("id");
    const int row = window.roleNames().key("row");
    for (int i = 0; i < window.rowCount(); ++i) {
        // With c to e shown, first() is 2, so window row 1 must report place 3 and carry the id
        // found at row 3 of the source, d.
        const int place = window.data(window.index(i, 0), row).toInt();
        const QString value = window.data(window.index(i, 0), id).toString();
        ids += place == window.first() + i &&
                       value == source.data(source.index(place, 0), source.roleNames().key("id"))
                   ? value
                   : QStringLiteral("?");
    }
    return ids;
}

// Rows a to h with c to e shown, checked by the model tester from then on.
struct ShownCToE {
    // Members are destroyed in reverse order, so the tester goes first, then the window, then the
    // source they both depend on.
    ListModel source;
    RowWindow window;
    std::unique_ptr<QAbstractItemModelTester> tester;

    ShownCToE() : source({"id"}, rows_of("abcdefgh")) {
        window.set_source(&source);
        // Both ends are included: 2 to 4 is c, d and e.
        window.show(2, 4);
        tester = std::make_unique<QAbstractItemModelTester>(
            &window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
};

// Moving the run: what it shows after, and that the rows it kept are the same rows.
TEST(RowWindow, ShowsTheRowsAskedForKeepingThoseItStillShows) {
    struct Case {
        const char* what;
        int first, last;
        const char* shown;
    };
    // Bounds outside the model are cut to it, so 5 to 20 shows f, g and h, and -4 to 2 shows a, b
    // and c. A last row before the first gives an empty run.
    const Case cases[] = {
        {"down by one", 3, 5, "def"},       {"up by one", 1, 3, "bcd"},
        {"wider", 0, 7, "abcdefgh"},        {"narrower", 3, 3, "d"},
        {"far away", 6, 7, "gh"},           {"past the end", 5, 20, "fgh"},
        {"before the start", -4, 2, "abc"}, {"none", 3, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownCToE shown;
        ListModel& source = shown.source;
        RowWindow& window = shown.window;
        ASSERT_EQ(shown_of(window, source), "cde");
        // Window row 1 is d. The persistent index follows that row when others are added or
        // removed around it, and turns invalid when the row itself is removed.
        const QPersistentModelIndex d = window.index(1, 0);
        QSignalSpy reset(&window, &RowWindow::modelReset);

        window.show(c.first, c.last);
        EXPECT_EQ(shown_of(window, source), QString::fromLatin1(c.shown));
        EXPECT_EQ(window.count(), window.rowCount());
        // A reset would invalidate persistent indexes and make a view rebuild its rows, so the run
        // has to move by inserting and removing.
        EXPECT_EQ(reset.count(), 0);
        if (QString::fromLatin1(c.shown).contains('d'))
            EXPECT_EQ(d.data(window.roleNames().key("id")), "d") << "the kept row stays";
        else
            EXPECT_FALSE(d.isValid());
    }
}

// Each change of the model, with rows c to e shown: what is shown right after.
TEST(RowWindow, FollowsEachChangeOfTheModel) {
    struct Case {
        const char* what;
        std::function<void(ListModel&)> change;
        const char* shown_after;
        int first_after;
    };
    // Rows added strictly inside the run join it: xy at 3 gives c, x, y, d, e. At the edges they
    // stay out: x at 2 pushes the run to start at 3, and x at 5 leaves it alone. Removals only
    // shrink it, while a move or a reset leaves it empty with first at 0.
    const Case cases[] = {
        {"added at the end", [](ListModel& m) { m.insert(8, rows_of("x")); }, "cde", 2},
        {"added right after the run", [](ListModel& m) { m.insert(5, rows_of("x")); }, "cde", 2},
        {"added inside the run", [](ListModel& m) { m.insert(3, rows_of("xy")); }, "cxyde", 2},
        {"added before the run", [](ListModel& m) { m.insert(0, rows_of("xy")); }, "cde", 4},
        {"added at the run's start", [](ListModel& m) { m.insert(2, rows_of("x")); }, "cde", 3},
        {"removed before the run", [](ListModel& m) { m.remove(0, 2); }, "cde", 0},
        {"removed across the run's start", [](ListModel& m) { m.remove(1, 2); }, "de", 1},
        {"removed inside the run", [](ListModel& m) { m.remove(3, 1); }, "ce", 2},
        {"removed across the run's end", [](ListModel& m) { m.remove(4, 4); }, "cd", 2},
        {"removed after the run", [](ListModel& m) { m.remove(6, 2); }, "cde", 2},
        {"all removed", [](ListModel& m) { m.remove(0, 8); }, "", 0},
        {"set inside and outside the run",
         [](ListModel& m) {
             // Row 3 is shown and must read D; row 6 lies outside the run, so its new value must
             // not appear.
             m.set(3, {"D"});
             m.set(6, {"G"});
         },
         "cDe", 2},
        {"moved", [](ListModel& m) { m.move(0, 1, 3); }, "", 0},
        {"reset", [](ListModel& m) { m.reset(rows_of("xyz")); }, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownCToE shown;
        ListModel& source = shown.source;
        RowWindow& window = shown.window;
        QSignalSpy counted(&window, &RowWindow::sourceCountChanged);
        QSignalSpy changed(&window, &RowWindow::dataChanged);
        const int count_before = source.count();
        const int row = window.roleNames().key("row");
        // Pairs each shown row with the place a view would have read before the change.
        QList<std::pair<QPersistentModelIndex, int>> places;
        for (int i = 0; i < window.rowCount(); ++i)
            places.append({window.index(i, 0), window.data(window.index(i, 0), row).toInt()});

        c.change(source);
        EXPECT_EQ(shown_of(window, source), QString::fromLatin1(c.shown_after));
        // A view keeps what it read of a row it keeps: a row that moved in the model is told.
        for (const auto& [kept, place] : places) {
            // Rows that are gone or kept their place need no signal. With two rows added at the
            // front, c goes from 2 to 4 and does need one.
            if (!kept.isValid() || kept.data(row).toInt() == place)
                continue;
            // One dataChanged covers a range of rows, from args[0] to args[1], so it is enough
            // that the kept row lies within one of them.
            const bool told = std::any_of(changed.begin(), changed.end(), [&](const auto& args) {
                return args[0].toModelIndex().row() <= kept.row() &&
                       args[1].toModelIndex().row() >= kept.row();
            });
            EXPECT_TRUE(told) << "row " << place << " moved untold";
        }
        EXPECT_EQ(window.first(), c.first_after);
        EXPECT_EQ(window.source_count(), source.count());
        // The signal is expected exactly when the count differs: replacing eight rows by three
        // sends it, setting or moving rows does not.
        EXPECT_EQ(counted.count() > 0, source.count() != count_before);
    }
}

TEST(RowWindow, ReadsRowsNotShownAndLetsGoOfAModelThatIsDestroyedOrReplaced) {
    // Held by pointer so that the test can destroy it while the window still shows its rows.
    auto source = std::make_unique<ListModel>(QList<QByteArray>{"id"}, rows_of("abc"));
    ListModel other({"id"}, rows_of("xy"));
    RowWindow window;
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.set_source(source.get());
    window.show(0, 0);
    // Only row 0 is shown, yet row 2 can be read; a row past the end or an unknown role gives an
    // invalid value.
    EXPECT_EQ(window.source_value(2, "id"), "c");
    EXPECT_FALSE(window.source_value(3, "id").isValid());
    EXPECT_FALSE(window.source_value(0, "name").isValid());
    // Many rows' roles in one call, as far as the model has rows.
    ListModel sized({"text", "kind"}, {{"", 4}, {"a\nbc", 7}, {"d\n\ne", 1}});
    window.set_source(&sized);
    // Rows 0 to 5 are asked for and the model has three, so three lengths come back, with line
    // breaks counted as characters.
    EXPECT_EQ(window.source_lengths(0, 5, "text"), (QList<int>{0, 4, 4}));
    // A text has one line more than it has line breaks, so the empty one still counts as one line.
    EXPECT_EQ(window.source_line_counts(0, 5, "text"), (QList<int>{1, 2, 3}));
    EXPECT_EQ(window.source_numbers(1, 2, "kind"), (QList<int>{7, 1}));
    EXPECT_TRUE(window.source_numbers(0, 2, "name").isEmpty());
    window.set_source(source.get());
    window.show(0, 0);

    window.set_source(&other);
    // A new source starts with nothing shown, although its rows are counted at once.
    EXPECT_EQ(window.count(), 0);
    EXPECT_EQ(window.source_count(), 2);
    window.show(1, 1);
    EXPECT_EQ(shown_of(window, other), "y");
    // The replaced model's changes no longer reach it.
    source->insert(0, rows_of("q"));
    EXPECT_EQ(shown_of(window, other), "y");

    window.set_source(source.get());
    window.show(0, 3);
    // The row q was added while another model was set, and it shows once this one is set again.
    EXPECT_EQ(shown_of(window, *source), "qabc");
    source.reset();
    EXPECT_EQ(window.source(), nullptr);
    EXPECT_EQ(window.count(), 0);
    EXPECT_EQ(window.source_count(), 0);
}

}  // namespace
}  // namespace orilo::ui
