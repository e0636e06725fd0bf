/*
 * Checks two ways of bringing a model to a new list of rows with few notifications: sync_model
 * matches rows by key, sync_by_position by index. RecordingModel logs each call before the base
 * class carries it out, so a case can compare the exact calls as well as the final rows. Tables
 * pin the logs of chosen cases, and a random test checks rules that hold whatever the rows are.
 */
#include "view/sync_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace orilo::view {
namespace {

// The id is the key and the title the content. Equality compares both, so two rows with one id and
// different titles are the same row, changed.
struct Row {
    std::string id;
    std::string title;
    friend bool operator==(const Row&, const Row&) = default;
};

// The view points into the row's own string, so it must not be used after the row is changed,
// moved or destroyed.
std::string_view key_of(const Row& row) {
    return row.id;
}

// The default of -1 converts to the largest size_t and so means all rows from there on. Comparing
// i - from with count avoids the overflow that from + count would run into.
std::string ids(const std::vector<Row>& rows, std::size_t from = 0, std::size_t count = -1) {
    std::string out;
    for (std::size_t i = from; i < rows.size() && i - from < count; ++i)
        out += (out.empty() ? "" : ",") + rows[i].id;
    return out;
}

// Records every notification as "set 1", "insert 0 A,B", "remove 2 1", "move 3 2 0".
class RecordingModel : public VectorRowModel<Row> {
  public:
    std::vector<std::string> log;
    std::multiset<std::string> removed;
    std::multiset<std::string> inserted;

    void set(std::size_t i, Row row) override {
        log.push_back("set " + std::to_string(i));
        VectorRowModel::set(i, std::move(row));
    }
    void insert(std::size_t i, std::vector<Row> added) override {
        log.push_back("insert " + std::to_string(i) + " " + ids(added));
        // The keys are noted before the rows are moved into the base call, which may leave the
        // strings in added empty.
        for (const Row& row : added)
            inserted.insert(row.id);
        VectorRowModel::insert(i, std::move(added));
    }
    void remove(std::size_t i, std::size_t count) override {
        log.push_back("remove " + std::to_string(i) + " " + std::to_string(count));
        // The keys have to be read while the rows are still there. at() throws if the range runs
        // past the end, so a wrong count does not go unnoticed.
        for (std::size_t k = i; k < i + count; ++k)
            removed.insert(rows.at(k).id);
        VectorRowModel::remove(i, count);
    }
    // The target is the place the run has after the move: taking A to the end of ABCDE is "move 0
    // 1 4", not 5.
    void move(std::size_t from, std::size_t count, std::size_t to) override {
        log.push_back("move " + std::to_string(from) + " " + std::to_string(count) + " " +
                      std::to_string(to));
        VectorRowModel::move(from, count, to);
    }
};

// Makes one row per character, all with the title "t", so a title differs only in the cases that
// write their rows out.
std::vector<Row> rows_of(const std::string& keys) {
    std::vector<Row> rows;
    for (char c : keys)
        rows.push_back({std::string(1, c), "t"});
    return rows;
}

struct Case {
    const char* name;
    std::vector<Row> before;
    std::vector<Row> after;
    // Expected calls in order, with each index counted in the rows as the earlier calls left them.
    // Removals therefore run from the back: ABCDEF loses 5, then 3, then 1, and none shifts the
    // next.
    std::vector<std::string> log;
};

TEST(SyncModel, NotifiesOnlyWhatChanged) {
    // The last case shows the order of the steps: ABCD loses B and becomes ACD, D moves to the
    // front for DAC, X enters at 1 for DXAC, and then D, already in its final place, gets its new
    // title. With a repeated key the first row is kept, so AA to A removes index 1.
    const std::vector<Case> cases = {
        {"identical", rows_of("ABC"), rows_of("ABC"), {}},
        {"title change", {{"A", "old"}}, {{"A", "new"}}, {"set 0"}},
        {"swap", rows_of("AB"), rows_of("BA"), {"move 1 1 0"}},
        {"middle removed", rows_of("ABC"), rows_of("AC"), {"remove 1 1"}},
        {"inserted after head", rows_of("AC"), rows_of("ABC"), {"insert 1 B"}},
        {"from empty", {}, rows_of("AB"), {"insert 0 A,B"}},
        {"to empty", rows_of("AB"), {}, {"remove 0 2"}},
        {"repeated key", rows_of("AA"), rows_of("A"), {"remove 1 1"}},
        {"kept tail changed", rows_of("ABC"), {{"A", "t"}, {"C", "new"}}, {"remove 1 1", "set 1"}},
        // Rows between two changes are left alone.
        {"scattered removals",
         rows_of("ABCDEF"),
         rows_of("ACE"),
         {"remove 5 1", "remove 3 1", "remove 1 1"}},
        {"scattered insertions",
         rows_of("AD"),
         rows_of("ABCDXY"),
         {"insert 1 B,C", "insert 4 X,Y"}},
        {"far ends changed",
         {{"A", "t"}, {"B", "t"}, {"C", "t"}, {"D", "t"}},
         {{"A", "new"}, {"B", "t"}, {"C", "t"}, {"D", "new"}},
         {"set 0", "set 3"}},
        // The larger run stays; the smaller one moves as one.
        {"run moved to the front", rows_of("ABCDE"), rows_of("DEABC"), {"move 3 2 0"}},
        {"row moved to the end", rows_of("ABCDE"), rows_of("BCDEA"), {"move 0 1 4"}},
        {"everything at once",
         rows_of("ABCD"),
         {{"D", "new"}, {"X", "t"}, {"A", "t"}, {"C", "t"}},
         {"remove 1 1", "move 2 1 0", "insert 1 X", "set 0"}},
    };
    for (const Case& c : cases) {
        RecordingModel model;
        model.rows = c.before;
        sync_model<Row>(model, c.after, key_of);
        EXPECT_EQ(model.log, c.log) << c.name;
        EXPECT_EQ(model.rows, c.after) << c.name;
    }
}

// Whatever the old and new rows, the result equals the new rows, only rows whose key went
// away are removed and only rows with a new key inserted.
TEST(SyncModel, KeptRowsAreNeverRemovedOrInserted) {
    // The fixed seed draws the same rows on each run, so a round that fails can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::vector<Row> before;
        std::vector<Row> after;
        for (int k = 0; k < 40; ++k) {
            const std::string key = "k" + std::to_string(k);
            const int where = static_cast<int>(random() % 4);  // old only, new only, both, none
            if (where == 0 || where == 2)
                before.push_back({key, "t"});
            // About one row in five gets another title, so kept rows need set calls as well as
            // moves.
            if (where == 1 || where == 2)
                after.push_back({key, random() % 5 ? "t" : "changed"});
        }
        std::shuffle(before.begin(), before.end(), random);
        // Mostly in the old order, with a few rows out of place.
        std::stable_sort(after.begin(), after.end(), [&](const Row& a, const Row& b) {
            const auto place = [&](const Row& r) {
                // A key missing from the old rows is found nowhere and gets the position past the
                // end, so new rows gather at the tail, where the stable sort leaves them in the
                // order they were drawn.
                const auto at = std::find_if(before.begin(), before.end(),
                                             [&](const Row& o) { return o.id == r.id; });
                return at - before.begin();
            };
            return place(a) < place(b);
        });
        // Makes at most two swaps. The size check also keeps an empty list from reaching the
        // modulo by its size, which would divide by zero.
        for (int swaps = static_cast<int>(random() % 3); swaps > 0 && after.size() > 1; --swaps)
            std::swap(after[random() % after.size()], after[random() % after.size()]);

        RecordingModel model;
        model.rows = before;
        sync_model<Row>(model, after, key_of);
        ASSERT_EQ(model.rows, after) << "round " << round;
        std::set<std::string> old_keys;
        std::set<std::string> new_keys;
        for (const Row& r : before)
            old_keys.insert(r.id);
        for (const Row& r : after)
            new_keys.insert(r.id);
        // Taking a kept row out and putting it back would still give the right final rows, so the
        // comparison above cannot notice it; these key checks do.
        for (const std::string& key : model.removed)
            EXPECT_FALSE(new_keys.contains(key)) << "kept " << key << " removed, round " << round;
        for (const std::string& key : model.inserted)
            EXPECT_FALSE(old_keys.contains(key)) << "kept " << key << " inserted, round " << round;
    }
}

TEST(SyncByPosition, SetsChangedRowsAndChangesTheTailAsOne) {
    // In the last case AB becomes XBY: X replaces A at place 0 as a set, B stays without a call,
    // and Y lies past the old end and is inserted at 2. Matching by key would have removed A and
    // inserted X instead.
    const std::vector<Case> cases = {
        {"identical", rows_of("AB"), rows_of("AB"), {}},
        {"grown", rows_of("AB"), rows_of("ABCD"), {"insert 2 C,D"}},
        {"shrunk", rows_of("ABCD"), rows_of("A"), {"remove 1 3"}},
        {"changed in place", {{"A", "t"}, {"B", "t"}}, {{"A", "t"}, {"B", "new"}}, {"set 1"}},
        // Rows are named by their place: another row at a place is that row changed.
        {"other rows", rows_of("AB"), rows_of("XBY"), {"set 0", "insert 2 Y"}},
    };
    for (const Case& c : cases) {
        RecordingModel model;
        model.rows = c.before;
        sync_by_position<Row>(model, c.after);
        EXPECT_EQ(model.log, c.log) << c.name;
        EXPECT_EQ(model.rows, c.after) << c.name;
    }
}

}  // namespace
}  // namespace orilo::view
