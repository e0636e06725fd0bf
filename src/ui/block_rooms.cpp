/*
 * Keeps room heights beside a Fenwick tree of their partial sums: a top is read by walking down
 * the tree, a changed room is added walking up, and searches by height bisect over the tops. Each
 * edit must leave rooms_, known_ and sums_ in step, with sums_ one entry longer. Inserting or
 * removing in the middle shifts the tree's ranges, so it is rebuilt whole.
 */
#include "ui/block_rooms.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace orilo::ui {

namespace {

// The lowest set bit of i, which is how many blocks sums_[i] covers: 12 (binary 1100) gives 4.
std::size_t low_bit(std::size_t i) {
    return i & (~i + 1);
}

}  // namespace

double BlockRooms::top(int index) const {
    assert(index >= 0 && index <= count());
    double sum = 0;
    // For index 6 this adds sums_[6] (blocks 4 and 5), then sums_[4] (blocks 0 to 3).
    for (std::size_t i = static_cast<std::size_t>(index); i > 0; i -= low_bit(i))
        sum += sums_[i];
    return sum;
}

double BlockRooms::set(int index, double room, bool known) {
    const double delta = room - rooms_.at(index);
    // Stored before the early return, so a guess that proves exactly right still becomes known.
    known_[index] = known ? 1 : 0;
    if (delta == 0)
        return 0;
    rooms_[index] = room;
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < sums_.size(); i += low_bit(i))
        sums_[i] += delta;
    total_ += delta;
    return delta;
}

void BlockRooms::insert(int at, const std::vector<double>& rooms, const std::vector<bool>& known) {
    assert(at >= 0 && at <= count() && rooms.size() == known.size());
    if (at < count() || rooms.size() > 64) {
        rooms_.insert(rooms_.begin() + at, rooms.begin(), rooms.end());
        known_.insert(known_.begin() + at, known.begin(), known.end());
        recount();
        return;
    }
    // A few at the end: each one's sum from the sums before it.
    for (std::size_t k = 0; k < rooms.size(); ++k) {
        const std::size_t i = rooms_.size() + 1;
        rooms_.push_back(rooms[k]);
        known_.push_back(known[k] ? 1 : 0);
        const int before = static_cast<int>(i - 1);
        // For block 5, i is 6 and from is 4: the entry is its own room plus block 4's.
        const int from = static_cast<int>(i - low_bit(i));
        sums_.push_back(rooms[k] + top(before) - top(from));
        total_ += rooms[k];
    }
}

void BlockRooms::remove(int first, int last) {
    assert(first >= 0 && first <= last && last < count());
    if (last == count() - 1) {
        // A tree cut at its end still holds the sums of the blocks before.
        for (int i = first; i <= last; ++i)
            total_ -= rooms_[i];
        rooms_.resize(first);
        known_.resize(first);
        sums_.resize(static_cast<std::size_t>(first) + 1);
        if (rooms_.empty())
            total_ = 0;
        return;
    }
    rooms_.erase(rooms_.begin() + first, rooms_.begin() + last + 1);
    known_.erase(known_.begin() + first, known_.begin() + last + 1);
    recount();
}

void BlockRooms::clear() {
    rooms_.clear();
    known_.clear();
    sums_.assign(1, 0.0);
    total_ = 0;
}

void BlockRooms::recount() {
    sums_.assign(rooms_.size() + 1, 0.0);
    total_ = 0;
    for (std::size_t i = 0; i < rooms_.size(); ++i) {
        sums_[i + 1] = rooms_[i];
        total_ += rooms_[i];
    }
    // Rising order matters: an entry must be complete before its parent takes it.
    for (std::size_t i = 1; i < sums_.size(); ++i) {
        const std::size_t up = i + low_bit(i);
        if (up < sums_.size())
            sums_[up] += sums_[i];
    }
}

int BlockRooms::first_below(double y, double spacing) const {
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        // A block with less room than the spacing counts as ending at its top, not above it.
        if (top(middle) + std::max(0.0, rooms_[middle] - spacing) < y)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int BlockRooms::first_after(int from, double y) const {
    int low = std::clamp(from, 0, count());
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        // A top exactly at y is passed over too.
        if (top(middle) <= y)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

}  // namespace orilo::ui
