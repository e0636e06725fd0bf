#include "ui/kept_row_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <memory>
#include <string>

namespace orilo::ui {
namespace {

struct Row {
    std::string id;
    std::string title;
    friend bool operator==(const Row&, const Row&) = default;
};

ListModel::Row fields(const Row& row) {
    return {QString::fromStdString(row.id), QString::fromStdString(row.title)};
}

bool same(const Row& a, const Row& b) {
    return a.id == b.id;
}

QString title_at(const ListModel& model, int index) {
    return model.data(model.index(index), model.roleNames().key("title")).toString();
}

TEST(KeptRowModel, SyncChangesOnlyTheRowsThatChanged) {
    KeptRowModel<Row> kept({"id", "title"}, fields);
    std::unique_ptr<ListModel> owner(kept.model());
    QAbstractItemModelTester tester(kept.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    kept.reset({{"a", "A"}, {"b", "B"}, {"c", "C"}});

    QSignalSpy changed(kept.model(), &ListModel::dataChanged);
    QSignalSpy inserted(kept.model(), &ListModel::rowsInserted);
    QSignalSpy removed(kept.model(), &ListModel::rowsRemoved);

    view::sync_model<Row>(kept, {{"a", "A"}, {"b", "B"}, {"c", "C"}}, same);
    EXPECT_EQ(changed.count() + inserted.count() + removed.count(), 0);

    view::sync_model<Row>(kept, {{"a", "A"}, {"b", "Renamed"}, {"c", "C"}}, same);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(title_at(*kept.model(), 1), "Renamed");

    view::sync_model<Row>(kept, {{"a", "A"}, {"x", "X"}, {"c", "C"}}, same);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(kept.model()->count(), 3);
    EXPECT_EQ(title_at(*kept.model(), 1), "X");
    EXPECT_EQ(kept.row(1).id, "x");
}

TEST(KeptRowModel, ReplacedModelHoldsTheRows) {
    std::unique_ptr<ListModel> model(replaced_model<Row>(
        {"id", "title"}, std::vector<Row>{{"", "All projects"}, {"p", "Work"}}, fields));
    EXPECT_EQ(model->count(), 2);
    EXPECT_EQ(title_at(*model, 0), "All projects");
}

}  // namespace
}  // namespace orilo::ui
