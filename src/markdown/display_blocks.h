#pragma once

// The display blocks of one answer. Copies share the blocks, which never change once made,
// so handing the list of a long answer around costs little, and a block that is the same
// object in two lists is known to be unchanged without comparing it.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include "markdown/display_block.h"

namespace orilo::markdown {

class DisplayBlocks {
  public:
    using Block = std::shared_ptr<const DisplayBlock>;

    DisplayBlocks() = default;
    DisplayBlocks(std::initializer_list<DisplayBlock> blocks);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const DisplayBlock& operator[](std::size_t i) const { return *block(i); }
    const Block& block(std::size_t i) const { return (*chunks_[i / kChunk])[i % kChunk]; }

    // Whether block i is the very same object in both lists.
    bool same_block(std::size_t i, const DisplayBlocks& other) const {
        return i < size_ && i < other.size_ && block(i) == other.block(i);
    }

    void push_back(Block block);
    void push_back(DisplayBlock block) {
        push_back(std::make_shared<const DisplayBlock>(std::move(block)));
    }
    // The first n blocks, sharing them with this list.
    DisplayBlocks first(std::size_t n) const;

    std::vector<DisplayBlock> to_vector() const;

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = DisplayBlock;
        using difference_type = std::ptrdiff_t;
        using pointer = const DisplayBlock*;
        using reference = const DisplayBlock&;

        const_iterator() = default;
        const_iterator(const DisplayBlocks* list, std::size_t index) : list_(list), index_(index) {}
        reference operator*() const { return (*list_)[index_]; }
        pointer operator->() const { return &(*list_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++index_;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }

      private:
        const DisplayBlocks* list_ = nullptr;
        std::size_t index_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    friend bool operator==(const DisplayBlocks& a, const DisplayBlocks& b);

  private:
    // Every chunk but the last holds kChunk blocks; a chunk is only added to while this list
    // is its sole owner.
    static constexpr std::size_t kChunk = 32;
    using Chunk = std::vector<Block>;

    std::vector<std::shared_ptr<Chunk>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace orilo::markdown
