/*
 * A FirstRows shows the leading rows of a source model and holds back the rest until show_more
 * asks for them. The tests fill a ListModel, show part of it, change the source and check the
 * shown ids, the held number and the signals. Showing the remainder then has to reproduce the
 * source exactly, which reveals held rows that went astray. Replacing, resetting or destroying the
 * source takes back what was shown.
 */
#include "ui/first_rows.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>
#include <memory>

#include "ui/list_model.h"

namespace orilo::ui {
namespace {

// Rows named by one letter each: "abc" is three rows a, b, c.
QList<ListModel::Row> rows_of(const char* ids) {
    QList<ListModel::Row> rows;
    for (const char* id = ids; *id != '\0'; ++id)
        rows.append({QString(QChar::fromLatin1(*id))});
    return rows;
}

// It takes the base model class, so the same reading serves both the FirstRows and its source, and
// the two can be compared directly.
QString ids_of(const QAbstractItemModel& model) {
    QString ids;
    const int role = model.roleNames().key("id");
    for (int i = 0; i < model.rowCount(); ++i)
        ids += model.data(model.index(i, 0), role).toString();
    return ids;
}

TEST(FirstRows, ShowsNoneOfAFilledModelUntilAskedThenAtMostWhatIsAsked) {
    ListModel source({"id"}, rows_of("abcde"));
    FirstRows first;
    // The tester watches from before a source is set, so the step from no model to a filled one is
    // checked too.
    QAbstractItemModelTester tester(&first, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&first, &FirstRows::rowsInserted);
    first.set_source(&source);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(first.held(), 5);
    EXPECT_EQ(first.roleNames(), source.roleNames());

    // The return value is how many rows were newly shown, not how many were asked for: later, 10
    // are asked for and the 3 left are reported.
    EXPECT_EQ(first.show_more(2), 2);
    EXPECT_EQ(ids_of(first), "ab");
    // The held rows can be read all the same.
    EXPECT_EQ(first.source_value(4, "id"), "e");
    // A row past the end and a role name the model lacks both give an invalid value.
    EXPECT_FALSE(first.source_value(5, "id").isValid());
    EXPECT_FALSE(first.source_value(0, "name").isValid());
    EXPECT_EQ(first.show_more(10), 3);
    EXPECT_EQ(ids_of(first), "abcde");
    // With nothing held, the call shows no rows and sends no insertion, which is why two are
    // counted at the end for three calls.
    EXPECT_EQ(first.show_more(10), 0);
    EXPECT_EQ(first.held(), 0);
    // One insertion each time rows came in.
    EXPECT_EQ(inserted.count(), 2);
}

// Each change of the model, with some of its rows shown: what is shown right after, what is
// held, and, once the rest is shown, the model's rows as they are.
TEST(FirstRows, FollowsEachChangeOfTheModel) {
    struct Case {
        const char* what;
        const char* rows;
        int shown;
        std::function<void(ListModel&)> change;
        const char* shown_after;
        int held_after;
    };
    // An insert at the number of shown rows counts as held: with "ab" of "abc" shown, x at index 2
    // stays hidden, and so do rows added when everything was shown. An insert before that point
    // widens the shown part, as in "axyb". A removal of b and c from "abcd" takes one row from
    // each side. A move that crosses the border hides all rows again, like a reset, while a move
    // within one side keeps the number shown.
    const Case cases[] = {
        {"added at the end", "abc", 2, [](ListModel& m) { m.insert(3, rows_of("d")); }, "ab", 2},
        {"added after the last shown", "abc", 2, [](ListModel& m) { m.insert(2, rows_of("x")); },
         "ab", 2},
        {"added to a model all shown", "ab", 2, [](ListModel& m) { m.insert(2, rows_of("xy")); },
         "ab", 2},
        {"added among the shown", "abc", 2, [](ListModel& m) { m.insert(1, rows_of("xy")); },
         "axyb", 1},
        {"removed among the shown", "abcd", 3, [](ListModel& m) { m.remove(0, 2); }, "c", 1},
        {"removed across the last shown", "abcd", 2, [](ListModel& m) { m.remove(1, 2); }, "a", 1},
        {"removed among the held", "abcd", 2, [](ListModel& m) { m.remove(2, 2); }, "ab", 0},
        {"set among the shown and the held", "abc", 2,
         [](ListModel& m) {
             m.set(1, {"B"});
             m.set(2, {"C"});
         },
         "aB", 1},
        {"moved among the shown", "abcd", 3, [](ListModel& m) { m.move(0, 1, 2); }, "bca", 1},
        {"moved among the held", "abcde", 2, [](ListModel& m) { m.move(2, 1, 4); }, "ab", 3},
        {"moved to the held", "abcd", 2, [](ListModel& m) { m.move(0, 1, 3); }, "", 4},
        {"moved from the held", "abcd", 2, [](ListModel& m) { m.move(3, 1, 0); }, "", 4},
        {"reset", "ab", 2, [](ListModel& m) { m.reset(rows_of("xyz")); }, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListModel source({"id"}, rows_of(c.rows));
        FirstRows first;
        first.set_source(&source);
        first.show_more(c.shown);
        QAbstractItemModelTester tester(&first,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The starting values are taken and the spies set up after the first rows are shown, so
        // the comparison below covers the change alone.
        const int held_before = first.held();
        QSignalSpy held(&first, &FirstRows::heldChanged);
        QSignalSpy count(&first, &FirstRows::countChanged);
        const int count_before = first.count();

        c.change(source);
        EXPECT_EQ(ids_of(first), QString::fromLatin1(c.shown_after));
        EXPECT_EQ(first.count(), first.rowCount());
        EXPECT_EQ(first.held(), c.held_after);
        // The signal has to come exactly when the value differs. Moving among the held leaves 3
        // held before and after, so it must stay silent.
        EXPECT_EQ(held.count() > 0, c.held_after != held_before);
        EXPECT_EQ(count.count() > 0, first.count() != count_before);

        // The source's full count is at least as many as are held, so nothing stays back, whatever
        // the change did.
        first.show_more(source.count());
        EXPECT_EQ(ids_of(first), ids_of(source));
    }
}

TEST(FirstRows, LetsGoOfAModelThatIsDestroyedOrReplaced) {
    // It is held by pointer so that it can be destroyed in the middle of the test while `first`
    // still uses it.
    auto source = std::make_unique<ListModel>(QList<QByteArray>{"id"}, rows_of("abc"));
    ListModel other({"id"}, rows_of("xy"));
    FirstRows first;
    QAbstractItemModelTester tester(&first, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy source_changed(&first, &FirstRows::sourceChanged);
    first.set_source(source.get());
    first.show_more(2);

    // The rows shown before do not carry over: the new source starts with none shown and both its
    // rows held.
    first.set_source(&other);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(first.held(), 2);
    first.show_more(1);
    EXPECT_EQ(ids_of(first), "x");
    // The replaced model's changes no longer reach it.
    source->insert(0, rows_of("q"));
    EXPECT_EQ(ids_of(first), "x");

    first.set_source(source.get());
    first.show_more(4);
    EXPECT_EQ(ids_of(first), "qabc");
    source.reset();
    EXPECT_EQ(first.source(), nullptr);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(first.held(), 0);
    // Three calls set a source, and the destruction counts as the fourth change.
    EXPECT_EQ(source_changed.count(), 4);
}

}  // namespace
}  // namespace orilo::ui
