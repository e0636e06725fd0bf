/*
 * Rows are kept as plain structs and mirrored into a ListModel through a table of roles, where a
 * field holding a list becomes a child ListModel. Syncing with a new list matches rows by key or
 * by position and sends just the changes needed, so views keep their place. The tests count those
 * signals and follow the child models as their rows are moved, changed and removed.
 */
#include "ui/kept_row_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <memory>
#include <string>
#include <vector>

namespace orilo::ui {
namespace {

struct Line {
    std::string text;
    friend bool operator==(const Line&, const Line&) = default;
};

struct Row {
    std::string id;
    std::string title;
    std::vector<Line> lines;
    friend bool operator==(const Row&, const Row&) = default;
};

const RowRoles<Line>& line_roles() {
    static const RowRoles<Line> roles{field("text", &Line::text)};
    return roles;
}

// The tables are function-local statics, built on first use and kept until the program ends. This
// one can therefore refer to line_roles() without depending on the order of initialization.
const RowRoles<Row>& row_roles() {
    static const RowRoles<Row> roles{
        field("id", &Row::id),
        child("lines", &Row::lines, line_roles()),
        field("title", &Row::title),
    };
    return roles;
}

// The view points into the row's own id, so it is good only while that row lives unchanged.
std::string_view key(const Row& row) {
    return row.id;
}

QVariant value(const ListModel& model, int index, const char* role) {
    return model.data(model.index(index), model.roleNames().key(role));
}
// The child model travels in the value as a QObject pointer; if the role holds no ListModel, the
// result is null.
ListModel* lines_at(const ListModel& model, int index) {
    return qobject_cast<ListModel*>(value(model, index, "lines").value<QObject*>());
}

class KeptRowModelTest : public testing::Test {
  protected:
    KeptRowModel<Row> kept{row_roles()};
    // The model is owned here, not by `kept`. Declared in between, it is destroyed after the
    // tester that watches it and before `kept`.
    std::unique_ptr<ListModel> owner{kept.model()};
    QAbstractItemModelTester tester{kept.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};
    ListModel& model = *kept.model();
};

TEST_F(KeptRowModelTest, TheRolesAreTheTablesNamesInOrder) {
    EXPECT_EQ(model.roles(), (QList<QByteArray>{"id", "lines", "title"}));
    EXPECT_EQ(row_roles().index_of("title"), 2);
    EXPECT_EQ(row_roles().index_of("nothing"), -1);
}

TEST_F(KeptRowModelTest, SyncChangesOnlyTheRowsThatChanged) {
    view::sync_model<Row>(kept, {{"a", "A", {}}, {"b", "B", {}}, {"c", "C", {}}}, key);
    ASSERT_EQ(model.count(), 3);

    // The spies start after the first sync, so its three inserted rows are not counted.
    QSignalSpy changed(&model, &ListModel::dataChanged);
    QSignalSpy inserted(&model, &ListModel::rowsInserted);
    QSignalSpy removed(&model, &ListModel::rowsRemoved);
    QSignalSpy moved(&model, &ListModel::rowsMoved);
    QSignalSpy reset(&model, &ListModel::modelReset);

    view::sync_model<Row>(kept, {{"a", "A", {}}, {"b", "B", {}}, {"c", "C", {}}}, key);
    EXPECT_EQ(changed.count() + inserted.count() + removed.count() + moved.count(), 0);

    view::sync_model<Row>(kept, {{"a", "A", {}}, {"b", "Renamed", {}}, {"c", "C", {}}}, key);
    ASSERT_EQ(changed.count(), 1);
    // The third argument of dataChanged lists the changed roles, here the title without id or
    // lines.
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{model.roleNames().key("title")});
    EXPECT_EQ(value(model, 1, "title"), "Renamed");

    // From a, b, c to c, a, x, y: b has no match and goes, c moves ahead of a, and the two new
    // rows next to each other arrive in one insertion.
    view::sync_model<Row>(kept, {{"c", "C", {}}, {"a", "A", {}}, {"x", "X", {}}, {"y", "Y", {}}},
                          key);
    EXPECT_EQ(removed.count(), 1);   // b
    EXPECT_EQ(moved.count(), 1);     // c to the front
    EXPECT_EQ(inserted.count(), 1);  // x and y together
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(model.count(), 4);
    // The structs and the model hold the same rows separately, so both have to end up in the same
    // order.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(value(model, i, "id").toString().toStdString(), kept.row(i).id);
    EXPECT_EQ(kept.row(0).id, "c");
    EXPECT_EQ(kept.row(3).id, "y");
}

TEST_F(KeptRowModelTest, ARowKeepsItsChildModelWhereverItGoes) {
    view::sync_model<Row>(kept, {{"a", "A", {{"one"}, {"two"}}}, {"b", "B", {{"x"}}}}, key);
    // A QPointer turns null when its object is deleted, which lets the end of the test see when
    // the child models go.
    const QPointer<ListModel> a_lines = lines_at(model, 0);
    const QPointer<ListModel> b_lines = lines_at(model, 1);
    ASSERT_TRUE(a_lines && b_lines);
    EXPECT_EQ(a_lines->count(), 2);

    QSignalSpy line_set(a_lines.data(), &ListModel::dataChanged);
    QSignalSpy line_added(a_lines.data(), &ListModel::rowsInserted);
    QSignalSpy row_set(&model, &ListModel::dataChanged);
    // Row a moves to the end while its lines change: "two" becomes "2" in place and "three" is
    // added, one signal for each.
    view::sync_model<Row>(kept, {{"b", "B", {{"x"}}}, {"a", "A", {{"one"}, {"2"}, {"three"}}}},
                          key);
    // Moved and set, with the same child model, changed row by row.
    EXPECT_EQ(lines_at(model, 1), a_lines);
    EXPECT_EQ(lines_at(model, 0), b_lines);
    EXPECT_EQ(line_set.count(), 1);
    EXPECT_EQ(line_added.count(), 1);
    EXPECT_EQ(a_lines->count(), 3);
    EXPECT_EQ(value(*a_lines, 1, "text"), "2");
    // The lines role still holds the same child model, so the outer row has nothing to report.
    EXPECT_EQ(row_set.count(), 0) << "the row's own roles did not change";

    // A removed row's children go once the views have let go of them.
    view::sync_model<Row>(kept, {{"b", "B", {{"x"}}}}, key);
    EXPECT_TRUE(a_lines);
    // The child is still alive after the sync because its deletion is deferred. Without a running
    // event loop, that event has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(a_lines);
    EXPECT_TRUE(b_lines);
}

TEST_F(KeptRowModelTest, SyncByPositionKeepsTheRowsInPlace) {
    kept.reset({{"0", "first", {}}, {"1", "second", {}}});
    QSignalSpy reset(&model, &ListModel::modelReset);
    QSignalSpy inserted(&model, &ListModel::rowsInserted);
    // Rows are paired by index: 0 is equal, 1 gets a new title, and 2 and 3 have no partner and
    // come in as one insertion.
    view::sync_by_position<Row>(
        kept, {{"0", "first", {}}, {"1", "second!", {}}, {"2", "third", {}}, {"3", "4th", {}}});
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 2);
    EXPECT_EQ(inserted[0][2].toInt(), 3);
    EXPECT_EQ(value(model, 1, "title"), "second!");
}

TEST(ReplacedModel, HoldsTheRowsAndTheirChildren) {
    std::unique_ptr<ListModel> model(replaced_model(
        row_roles(), std::vector<Row>{{"", "All projects", {}}, {"p", "Work", {{"l"}}}}));
    EXPECT_EQ(model->count(), 2);
    EXPECT_EQ(value(*model, 0, "title"), "All projects");
    ListModel* lines = lines_at(*model, 1);
    ASSERT_NE(lines, nullptr);
    // The child has the model as parent, so deleting the returned model, which the caller owns,
    // deletes the child too.
    EXPECT_EQ(lines->parent(), model.get());
    EXPECT_EQ(value(*lines, 0, "text"), "l");
}

}  // namespace
}  // namespace orilo::ui
