/*
 * A ListModel keeps rows as lists of values in the order of its role names, and tells views about
 * each change as narrowly as it can. The tests start from the same three rows, make one kind of
 * change at a time, and check both the resulting rows and the signals sent. Calls that change
 * nothing have to stay silent, and calls that break the model's rules end the process with a
 * message.
 */
#include "ui/list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace orilo::ui {
namespace {

// The model is a QObject and can be neither copied nor moved. Returning it works because it is
// built directly in the caller's variable, so it has to stay a single return expression.
ListModel conversations() {
    return ListModel({"id", "title", "running"},
                     {{"a", "First", false}, {"b", "Second", false}, {"c", "Third", true}});
}

QVariant value(const ListModel& model, int row, const char* role) {
    return model.data(model.index(row), model.roleNames().key(role));
}

TEST(ListModel, ExposesItsRowsByRoleName) {
    ListModel model = conversations();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(value(model, 1, "title"), "Second");
    EXPECT_EQ(value(model, 2, "running"), true);
    EXPECT_EQ(model.get(0), (QVariantMap{{"id", "a"}, {"title", "First"}, {"running", false}}));
    // Index 3 is one past the last row and gives an empty map rather than an error.
    EXPECT_TRUE(model.get(3).isEmpty());
}

TEST(ListModel, SettingARowReportsOnlyTheRolesThatChanged) {
    ListModel model = conversations();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &ListModel::dataChanged);
    QSignalSpy reset(&model, &ListModel::modelReset);

    model.set(1, {"b", "Second", true});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    // Id and title are written again with equal values, so they are left out of the list of roles.
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{model.roleNames().key("running")});

    model.set(1, {"b", "Second", true});  // equal row: nothing to report
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(value(model, 1, "running"), true);
}

TEST(ListModel, InsertsRemovesAndResets) {
    ListModel model = conversations();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &ListModel::rowsInserted);
    QSignalSpy removed(&model, &ListModel::rowsRemoved);
    QSignalSpy count(&model, &ListModel::countChanged);

    // The rows go in before index 1, giving a, x, y, b, c. The signal carries the first and last
    // new index, 1 and 2.
    model.insert(1, {{"x", "New", false}, {"y", "Newer", false}});
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
    EXPECT_EQ(value(model, 2, "id"), "y");
    EXPECT_EQ(value(model, 3, "id"), "b");

    // The second argument is a number of rows, not a last index: a and x go, which leaves y, b, c.
    model.remove(0, 2);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(value(model, 0, "id"), "y");
    EXPECT_EQ(model.count(), 3);

    model.insert(3, {{"z", "Last", false}});  // at the end
    EXPECT_EQ(value(model, 3, "id"), "z");
    // Inserting or removing no rows is allowed and does not report a new count, so three changes
    // have been counted so far.
    model.insert(0, {});
    model.remove(0, 0);
    EXPECT_EQ(count.count(), 3);

    model.reset({{"only", "One", false}});
    EXPECT_EQ(model.count(), 1);
    EXPECT_EQ(count.count(), 4);
}

TEST(ListModel, MovesRowsEitherWay) {
    struct Case {
        int from, count, to;
        const char* ids;
    };
    // The target is where the first moved row stands afterwards. For 0, 2, 1 the rows a and b are
    // taken out, c is left, and they go in at index 1, giving "cab".
    const Case cases[] = {
        {0, 1, 2, "bca"}, {2, 1, 0, "cab"}, {1, 2, 0, "bca"}, {0, 2, 1, "cab"}, {1, 1, 1, "abc"}};
    for (const Case& c : cases) {
        ListModel model = conversations();
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy moved(&model, &ListModel::rowsMoved);
        model.move(c.from, c.count, c.to);
        QString ids;
        for (int i = 0; i < model.count(); ++i)
            ids += value(model, i, "id").toString();
        EXPECT_EQ(ids, QString::fromLatin1(c.ids)) << c.from << " " << c.count << " " << c.to;
        // A move to its own place sends no signal; the others send one, however many rows they
        // carry.
        EXPECT_EQ(moved.count(), c.from == c.to ? 0 : 1);
    }
}

TEST(ListModelDeathTest, ABrokenRowStopsWithAMessage) {
    // The block runs in a child process, so the abort does not end the test run, and the text is
    // looked for in what the child writes to stderr. The row here has two fields for three roles.
    EXPECT_DEATH(
        {
            ListModel model = conversations();
            model.set(0, {"a", "short"});
        },
        "wrong number of fields");
    // Two rows from index 2 would reach index 3, but the model ends at 2.
    EXPECT_DEATH(
        {
            ListModel model = conversations();
            model.remove(2, 2);
        },
        "out of range");
}

}  // namespace
}  // namespace orilo::ui
