#include "view/sync_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orilo::view {
namespace {

struct Row {
    std::string id;
    std::string title;
    friend bool operator==(const Row&, const Row&) = default;
};

bool same_id(const Row& a, const Row& b) {
    return a.id == b.id;
}

// Records every notification as "set 1", "insert 0 B", "remove 2".
class RecordingModel : public VectorRowModel<Row> {
  public:
    std::vector<std::string> log;

    void set(std::size_t i, Row row) override {
        log.push_back("set " + std::to_string(i));
        VectorRowModel::set(i, std::move(row));
    }
    void insert(std::size_t i, Row row) override {
        log.push_back("insert " + std::to_string(i) + " " + row.id);
        VectorRowModel::insert(i, std::move(row));
    }
    void remove(std::size_t i) override {
        log.push_back("remove " + std::to_string(i));
        VectorRowModel::remove(i);
    }
};

std::vector<Row> rows_of(const std::string& ids) {
    std::vector<Row> rows;
    for (char c : ids)
        rows.push_back({std::string(1, c), "t"});
    return rows;
}

struct Case {
    const char* name;
    std::vector<Row> before;
    std::vector<Row> after;
    std::vector<std::string> log;
};

TEST(SyncModel, NotifiesOnlyWhatChanged) {
    const std::vector<Case> cases = {
        {"identical", rows_of("ABC"), rows_of("ABC"), {}},
        {"title change", {{"A", "old"}}, {{"A", "new"}}, {"set 0"}},
        {"swap",
         rows_of("AB"),
         rows_of("BA"),
         {"remove 1", "remove 0", "insert 0 B", "insert 1 A"}},
        {"middle removed", rows_of("ABC"), rows_of("AC"), {"remove 1"}},
        {"inserted after head", rows_of("AC"), rows_of("ABC"), {"insert 1 B"}},
        {"from empty", {}, rows_of("AB"), {"insert 0 A", "insert 1 B"}},
        {"to empty", rows_of("AB"), {}, {"remove 1", "remove 0"}},
        // The head and the tail never overlap: [A, A] to [A] keeps one A.
        {"repeated key", rows_of("AA"), rows_of("A"), {"remove 1"}},
        {"kept tail changed", rows_of("ABC"), {{"A", "t"}, {"C", "new"}}, {"remove 1", "set 1"}},
    };
    for (const Case& c : cases) {
        RecordingModel model;
        model.rows = c.before;
        sync_model<Row>(model, c.after, same_id);
        EXPECT_EQ(model.log, c.log) << c.name;
        EXPECT_EQ(model.rows, c.after) << c.name;
    }
}

}  // namespace
}  // namespace orilo::view
