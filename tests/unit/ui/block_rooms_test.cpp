/*
 * Blocks are stacked by the room each takes, and a block's top is the sum of the rooms before it.
 * The tests build such stacks, change them by index and compare tops, total and known flags with
 * worked results, then look blocks up by height. A last test makes random changes to a BlockRooms
 * and to a plain vector side by side, and compares the two after each step.
 */
#include "ui/block_rooms.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace orilo::ui {
namespace {

// All rooms go in with one insert, which takes a flag for each room, so the flag vector is made as
// long as the rooms.
BlockRooms rooms_of(const std::vector<double>& rooms, bool known = true) {
    BlockRooms placed;
    placed.insert(0, rooms, std::vector<bool>(rooms.size(), known));
    return placed;
}

// The loop runs one past the last block, since the top at count() is the end of the stack. Rooms
// 10, 20, 30 give 0, 10, 30, 60, and an empty stack gives a single 0.
std::vector<double> tops_of(const BlockRooms& rooms) {
    std::vector<double> tops;
    for (int i = 0; i <= rooms.count(); ++i)
        tops.push_back(rooms.top(i));
    return tops;
}

std::string known_of(const BlockRooms& rooms) {
    std::string flags;
    for (int i = 0; i < rooms.count(); ++i)
        flags += rooms.known(i) ? 'k' : 'g';
    return flags;
}

struct Change {
    const char* name;
    std::function<BlockRooms()> make;
    // Every block's top, and the total last.
    std::vector<double> tops;
    // Each block known (k) or guessed (g).
    const char* known;
};

TEST(BlockRooms, PlacesBlocksAfterEachChange) {
    const std::vector<Change> changes = {
        {"sizes in, tops out",
         [] {
             return rooms_of({10, 20, 30});
         },
         {0, 10, 30, 60},
         "kkk"},
        {"none", [] { return rooms_of({}); }, {0}, ""},
        {"added one by one at the end",
         [] {
             BlockRooms rooms;
             // Inserting at count() appends, so the stack grows through five separate inserts
             // rather than one.
             for (double room : {5.0, 6.0, 7.0, 8.0, 9.0})
                 rooms.insert(rooms.count(), {room}, {true});
             return rooms;
         },
         {0, 5, 11, 18, 26, 35},
         "kkkkk"},
        {"the last block grows",
         [] {
             BlockRooms rooms = rooms_of({5, 5, 5});
             rooms.set(2, 50, true);
             return rooms;
         },
         {0, 5, 10, 60},
         "kkk"},
        {"a block in the middle grows and shrinks",
         [] {
             BlockRooms rooms = rooms_of({10, 10, 10, 10});
             // The first change moves the later tops to 40 and 50 and the total to 60. The second
             // takes 6 off the third block, which leaves its own top at 40 and pulls the next to
             // 44 and the total to 54.
             rooms.set(1, 30, true);
             rooms.set(2, 4, true);
             return rooms;
         },
         {0, 10, 40, 44, 54},
         "kkkk"},
        {"blocks inserted in the middle",
         [] {
             BlockRooms rooms = rooms_of({10, 10});
             // The new blocks go before index 1, giving 10, 5, 6, 10. The flags move along with
             // their blocks, so the guessed one ends up second.
             rooms.insert(1, {5, 6}, {false, true});
             return rooms;
         },
         {0, 10, 15, 21, 31},
         "kgkk"},
        {"blocks removed at the end, then one added",
         [] {
             BlockRooms rooms = rooms_of({10, 20, 30, 40});
             // Both ends are included: blocks 2 and 3, with rooms 30 and 40, go. The insert at 2
             // is then an append to what is left.
             rooms.remove(2, 3);
             rooms.insert(2, {5}, {true});
             return rooms;
         },
         {0, 10, 30, 35},
         "kkk"},
        {"blocks removed in the middle",
         [] {
             BlockRooms rooms = rooms_of({10, 20, 30, 40});
             rooms.remove(1, 2);
             return rooms;
         },
         {0, 10, 50},
         "kk"},
        {"every block removed",
         [] {
             BlockRooms rooms = rooms_of({10, 20});
             rooms.remove(0, 1);
             return rooms;
         },
         {0},
         ""},
        {"unknown sizes measured, one guessed again",
         [] {
             BlockRooms rooms = rooms_of({20, 20, 20}, false);
             rooms.set(1, 50, true);
             // The size stays 20, but being measured turns the block from guessed to known.
             // Marking block 1 as guessed does the reverse: its flag goes while its room stays 50,
             // so the tops below it do not move.
             rooms.set(2, 20, true);
             rooms.mark_guessed(1);
             return rooms;
         },
         {0, 20, 70, 90},
         "ggk"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const BlockRooms rooms = change.make();
        // Exact comparison of doubles works here because the rooms are small whole numbers, whose
        // sums carry no rounding.
        EXPECT_EQ(tops_of(rooms), change.tops);
        EXPECT_EQ(rooms.total(), change.tops.back());
        EXPECT_EQ(known_of(rooms), change.known);
    }
}

TEST(BlockRooms, FindsTheBlocksAtAHeight) {
    // Tops 0, 10, 10, 40; bottoms (without the spacing of 5 below) 5, 10, 35, 55.
    const BlockRooms rooms = rooms_of({10, 0, 30, 20});
    struct Lookup {
        double y;
        int below;
        int after;
    };
    // `below` is the first block whose bottom is at or past y, and `after` the first whose top is
    // strictly past it; both give the count, 4, when there is none. Block 1 has no room, so its
    // bottom counts as its top, 10, and not 5: that is why a y of 6 finds it. At 10, two tops are
    // equal to y and are skipped, which gives block 3.
    const std::vector<Lookup> lookups = {
        {-100, 0, 0}, {0, 0, 1},  {5, 0, 1},  {6, 1, 1},  {10, 1, 3},
        {11, 2, 3},   {39, 3, 3}, {40, 3, 4}, {55, 3, 4}, {56, 4, 4},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.y);
        EXPECT_EQ(rooms.first_below(lookup.y, 5), lookup.below);
        EXPECT_EQ(rooms.first_after(0, lookup.y), lookup.after);
    }
    // The first argument is where the search begins. Block 0 already lies after -1 but is not
    // considered, and a start past the end gives the count.
    EXPECT_EQ(rooms.first_after(2, -1), 2);
    EXPECT_EQ(rooms.first_after(9, 0), 4);
}

// Thousands of changes of every kind, each followed by a check against sums counted plainly.
TEST(BlockRooms, KeepsItsSumsThroughManyChanges) {
    // The fixed seed gives the same changes on each run, so the step number in a failure message
    // is enough to find it again.
    std::mt19937 random(53);
    BlockRooms rooms;
    std::vector<double> plain;
    for (int step = 0; step < 3000; ++step) {
        const int count = static_cast<int>(plain.size());
        const int what = static_cast<int>(random() % 10);
        // An empty stack gets an insert whatever was drawn, because the other branches take a
        // remainder by the count, which must not be zero.
        if (what < 4 || count == 0) {
            // A draw of 0 inserts anywhere, the end included, and the others append. A draw of 1
            // adds up to 100 blocks at once, the rest up to 3, so both large and small batches
            // occur.
            const int at = what == 0 ? static_cast<int>(random() % (count + 1)) : count;
            const std::vector<double> added(1 + random() % (what == 1 ? 100 : 3),
                                            static_cast<double>(random() % 50));
            rooms.insert(at, added, std::vector<bool>(added.size(), false));
            plain.insert(plain.begin() + at, added.begin(), added.end());
        } else if (what < 8) {
            const int index = static_cast<int>(random() % count);
            const double room = static_cast<double>(random() % 80);
            // The return value is how much the block grew: 20 set to 50 gives 30, and shrinking
            // gives a negative number. The plain copy is updated afterwards because this check
            // needs its old value.
            EXPECT_EQ(rooms.set(index, room, true), room - plain[index]);
            plain[index] = room;
        } else {
            const int first = static_cast<int>(random() % count);
            // A draw of 8 cuts off everything from `first` to the end. Otherwise at least one
            // block goes, and `last` stays at or below count - 1.
            const int last =
                what == 8 ? count - 1 : first + static_cast<int>(random() % (count - first));
            rooms.remove(first, last);
            // Erasing stops before its end iterator while the removal above includes `last`, hence
            // the extra 1.
            plain.erase(plain.begin() + first, plain.begin() + last + 1);
        }
        ASSERT_EQ(rooms.count(), static_cast<int>(plain.size()));
        // The probe can equal the count, so the top past the last block is checked as well.
        const int probe = static_cast<int>(random() % (plain.size() + 1));
        ASSERT_EQ(rooms.top(probe), std::accumulate(plain.begin(), plain.begin() + probe, 0.0))
            << "step " << step;
        ASSERT_EQ(rooms.total(), std::accumulate(plain.begin(), plain.end(), 0.0));
    }
}

}  // namespace
}  // namespace orilo::ui
