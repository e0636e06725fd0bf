#pragma once

#include <vector>

namespace orilo::ui {

// The room each block of a list takes (its height and the space below it), whether that room
// is known (made or measured) or still a guess, and the running sums that place the blocks:
// the top of a block and the block at a height in logarithmic time, as is a change of one
// block's room; blocks added at the end cost their own rooms only.
class BlockRooms {
  public:
    int count() const { return static_cast<int>(rooms_.size()); }
    double total() const { return total_; }
    double room(int index) const { return rooms_.at(index); }
    bool known(int index) const { return known_.at(index) != 0; }

    // The rooms of the blocks before `index`: its top; the total at `count()`.
    double top(int index) const;
    // Sets a block's room; returns how far the blocks after it move.
    double set(int index, double room, bool known);
    // Marks a block's room as a guess again, keeping its room until it is measured.
    void mark_guessed(int index) { known_.at(index) = 0; }
    // Blocks inserted before `at` (at the end when `at` is the count).
    void insert(int at, const std::vector<double>& rooms, const std::vector<bool>& known);
    // Takes the blocks from `first` to `last`.
    void remove(int first, int last);
    void clear();

    // The first block whose bottom (its top and its room but the spacing below it) is at or
    // below `y`; the count when there is none.
    int first_below(double y, double spacing) const;
    // The first block from `from` on whose top is below `y`; the count when there is none.
    int first_after(int from, double y) const;

  private:
    void recount();

    std::vector<double> rooms_;
    std::vector<char> known_;
    // A tree of sums: [0] is unused, [i] holds the rooms of the blocks from i - (i & -i) to
    // i - 1.
    std::vector<double> sums_{0.0};
    double total_ = 0;
};

}  // namespace orilo::ui
