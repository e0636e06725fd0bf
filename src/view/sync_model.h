#pragma once

// Bringing a kept list model up to date with freshly built rows, so that the views see only
// the rows that really changed: a kept row keeps its place (and so its delegate) unless the
// new rows put it elsewhere, and neighbouring rows that change alike change as one range.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orilo::view {

// A list model as sync_model changes it; each operation notifies the views of one change.
template <typename Row>
class RowModel {
  public:
    virtual ~RowModel() = default;
    virtual std::size_t size() const = 0;
    virtual const Row& row(std::size_t index) const = 0;
    virtual void set(std::size_t index, Row row) = 0;
    // rows land at index, index + 1, ...
    virtual void insert(std::size_t index, std::vector<Row> rows) = 0;
    virtual void remove(std::size_t index, std::size_t count) = 0;
    // The rows [from, from + count) are taken out and put back so that the first of them
    // lands at index `to` of the result.
    virtual void move(std::size_t from, std::size_t count, std::size_t to) = 0;
};

// A plain model without views.
template <typename Row>
class VectorRowModel : public RowModel<Row> {
  public:
    std::vector<Row> rows;

    std::size_t size() const override { return rows.size(); }
    const Row& row(std::size_t index) const override { return rows.at(index); }
    void set(std::size_t index, Row row) override { rows.at(index) = std::move(row); }
    void insert(std::size_t index, std::vector<Row> added) override {
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(index),
                    std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    }
    void remove(std::size_t index, std::size_t count) override {
        const auto first = rows.begin() + static_cast<std::ptrdiff_t>(index);
        rows.erase(first, first + static_cast<std::ptrdiff_t>(count));
    }
    void move(std::size_t from, std::size_t count, std::size_t to) override {
        const auto at = [&](std::size_t i) {
            return rows.begin() + static_cast<std::ptrdiff_t>(i);
        };
        if (to < from)
            std::rotate(at(to), at(from), at(from + count));
        else if (to > from)
            std::rotate(at(from), at(from + count), at(to + count));
    }
};

namespace sync_detail {

inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Keys are hashed as they are, pairs by both halves.
struct KeyHash {
    template <typename T>
    std::size_t operator()(const T& value) const {
        return std::hash<T>{}(value);
    }
    template <typename A, typename B>
    std::size_t operator()(const std::pair<A, B>& pair) const {
        const std::size_t first = (*this)(pair.first);
        return first ^ ((*this)(pair.second) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
    }
};

// A run of kept rows that sit side by side in the model and in the new rows alike.
struct Block {
    std::size_t first;  // index of its first row in the new rows
    std::size_t count;
};

// Which blocks stay where they are: the heaviest subsequence (in rows) whose new indices
// rise, found with a Fenwick tree of running maxima over the new indices.
inline std::vector<bool> blocks_in_place(const std::vector<Block>& blocks, std::size_t new_size) {
    struct Best {
        std::size_t rows = 0;
        std::size_t block = kNone;
    };
    std::vector<Best> tree(new_size + 1);
    std::vector<std::size_t> previous(blocks.size(), kNone);
    Best overall;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        Best before;  // best chain ending at a new index below this block's
        for (std::size_t i = blocks[b].first; i > 0; i -= i & (~i + 1)) {
            if (tree[i].rows > before.rows)
                before = tree[i];
        }
        previous[b] = before.block;
        const Best here{before.rows + blocks[b].count, b};
        for (std::size_t i = blocks[b].first + 1; i <= new_size; i += i & (~i + 1)) {
            if (here.rows > tree[i].rows)
                tree[i] = here;
        }
        if (here.rows > overall.rows)
            overall = here;
    }
    std::vector<bool> kept(blocks.size(), false);
    for (std::size_t b = overall.block; b != kNone; b = previous[b])
        kept[b] = true;
    return kept;
}

// Moves the blocks that are out of place until every block stands in the order of the new
// rows; each move is one change of the model.
template <typename Row>
void reorder(RowModel<Row>& model, std::vector<Block> blocks, std::size_t new_size) {
    const std::vector<bool> in_place = blocks_in_place(blocks, new_size);
    std::vector<std::size_t> moving;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (!in_place[b])
            moving.push_back(blocks[b].first);
    }
    if (moving.empty())
        return;
    std::sort(moving.begin(), moving.end());

    struct Placed {
        Block block;
        bool settled;
    };
    std::vector<Placed> order;
    order.reserve(blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b)
        order.push_back({blocks[b], in_place[b]});

    // Lowest first, each block goes right after the settled block that comes before it in
    // the new rows, so the settled blocks always stand in their new order.
    for (const std::size_t first : moving) {
        std::size_t from = 0;
        std::size_t at = 0;
        while (order[at].block.first != first)
            from += order[at++].block.count;
        const Placed placed{order[at].block, true};
        order.erase(order.begin() + static_cast<std::ptrdiff_t>(at));

        std::size_t to = 0;
        std::size_t after = 0;  // where in order it goes
        std::size_t position = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            position += order[i].block.count;
            if (order[i].settled && order[i].block.first < first) {
                after = i + 1;
                to = position;
            }
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(after), placed);
        model.move(from, placed.block.count, to);
    }
}

}  // namespace sync_detail

// key(row) names a row (a value that can be hashed, or a pair of such values). Rows whose
// key has gone are removed, rows with a new key inserted, kept rows set in place when another
// field changed and moved when the new rows put them in another order. Contiguous runs are
// removed, inserted and moved as one change each. Repeated keys pair up in order.
template <typename Row, typename Key>
void sync_model(RowModel<Row>& model, std::vector<Row> rows, Key key) {
    using namespace sync_detail;
    const std::size_t old_size = model.size();
    const std::size_t new_size = rows.size();

    // For each old row, the new row it is. Rows at the same place at either end pair up
    // without hashing; the keys may point into the rows, so they are dropped before anything
    // changes.
    std::vector<std::size_t> match(old_size, kNone);
    std::vector<bool> matched(new_size, false);
    {
        const std::size_t shorter = std::min(old_size, new_size);
        std::size_t head = 0;
        while (head < shorter && key(model.row(head)) == key(rows[head]))
            ++head;
        std::size_t tail = 0;
        while (tail < shorter - head &&
               key(model.row(old_size - 1 - tail)) == key(rows[new_size - 1 - tail]))
            ++tail;
        for (std::size_t i = 0; i < head; ++i) {
            match[i] = i;
            matched[i] = true;
        }
        for (std::size_t t = 0; t < tail; ++t) {
            match[old_size - 1 - t] = new_size - 1 - t;
            matched[new_size - 1 - t] = true;
        }

        // With nothing left on one side (a first fill, a clear) nothing more pairs up.
        if (old_size - tail > head && new_size - tail > head) {
            using K = decltype(key(rows.front()));
            std::unordered_map<K, std::size_t, KeyHash> first;
            first.reserve(new_size - tail - head);
            std::vector<std::size_t> next(new_size, kNone);
            for (std::size_t j = new_size - tail; j-- > head;) {
                auto [at, added] = first.try_emplace(key(rows[j]), j);
                if (!added) {
                    next[j] = at->second;
                    at->second = j;
                }
            }
            for (std::size_t i = head; i < old_size - tail; ++i) {
                auto found = first.find(key(model.row(i)));
                if (found == first.end() || found->second == kNone)
                    continue;
                match[i] = found->second;
                matched[found->second] = true;
                found->second = next[found->second];
            }
        }
    }

    // Gone rows, highest run first.
    for (std::size_t end = old_size; end > 0;) {
        if (match[end - 1] != kNone) {
            --end;
            continue;
        }
        std::size_t begin = end - 1;
        while (begin > 0 && match[begin - 1] == kNone)
            --begin;
        model.remove(begin, end - begin);
        end = begin;
    }

    // Kept rows into the order of the new rows.
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < old_size; ++i) {
        if (match[i] == kNone)
            continue;
        if (!blocks.empty() && blocks.back().first + blocks.back().count == match[i])
            ++blocks.back().count;
        else
            blocks.push_back({match[i], 1});
    }
    reorder(model, std::move(blocks), new_size);

    // New rows, lowest run first, so each lands at its final index.
    for (std::size_t begin = 0; begin < new_size;) {
        if (matched[begin]) {
            ++begin;
            continue;
        }
        std::size_t end = begin + 1;
        while (end < new_size && !matched[end])
            ++end;
        std::vector<Row> added(
            std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(begin)),
            std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(end)));
        model.insert(begin, std::move(added));
        begin = end;
    }

    for (std::size_t j = 0; j < new_size; ++j) {
        if (matched[j] && !(model.row(j) == rows[j]))
            model.set(j, std::move(rows[j]));
    }
}

// For rows that are named by their place (a transcript's items, which are only ever added at
// the end or changed): rows that differ are set, the extra tail is added or removed as one
// change.
template <typename Row>
void sync_by_position(RowModel<Row>& model, std::vector<Row> rows) {
    const std::size_t common = std::min(model.size(), rows.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!(model.row(i) == rows[i]))
            model.set(i, std::move(rows[i]));
    }
    if (model.size() > common)
        model.remove(common, model.size() - common);
    if (rows.size() > common) {
        rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(common));
        model.insert(common, std::move(rows));
    }
}

}  // namespace orilo::view
