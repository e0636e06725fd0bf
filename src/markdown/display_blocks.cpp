/*
 * Builds, cuts and compares lists that share storage at two levels: lists point at common chunks,
 * and chunks point at common immutable blocks. Appending is the one step here that writes into an
 * existing chunk, so push_back first makes sure that no other list holds it.
 */
#include "markdown/display_blocks.h"

#include <atomic>

namespace orilo::markdown {

DisplayBlocks::DisplayBlocks(std::initializer_list<DisplayBlock> blocks) {
    for (const DisplayBlock& b : blocks)
        push_back(b);
}

void DisplayBlocks::push_back(Block block) {
    if (size_ % kChunk == 0) {
        chunks_.push_back(std::make_shared<Chunk>());
        chunks_.back()->reserve(kChunk);
    } else if (chunks_.back().use_count() > 1) {
        // Copies at most 31 pointers, not the blocks themselves, so same_block still holds for
        // them.
        auto own = std::make_shared<Chunk>(*chunks_.back());
        own->reserve(kChunk);
        chunks_.back() = std::move(own);
    } else {
        // Sole owner: whatever another thread read of the chunk before letting it go is done.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    chunks_.back()->push_back(std::move(block));
    ++size_;
}

DisplayBlocks DisplayBlocks::first(std::size_t n) const {
    DisplayBlocks out;
    if (n >= size_)
        return *this;
    // Whole chunks are shared and the rest re-added: first(70) of 100 blocks shares chunks 0 and
    // 1, then appends blocks 64 to 69.
    out.chunks_.assign(chunks_.begin(), chunks_.begin() + static_cast<std::ptrdiff_t>(n / kChunk));
    out.size_ = n - n % kChunk;
    const Chunk& partial = *chunks_[n / kChunk];
    for (std::size_t i = 0; i < n % kChunk; ++i)
        out.push_back(partial[i]);
    return out;
}

std::vector<DisplayBlock> DisplayBlocks::to_vector() const {
    return std::vector<DisplayBlock>(begin(), end());
}

bool operator==(const DisplayBlocks& a, const DisplayBlocks& b) {
    if (a.size_ != b.size_)
        return false;
    for (std::size_t i = 0; i < a.size_; ++i) {
        if (!a.same_block(i, b) && a[i] != b[i])
            return false;
    }
    return true;
}

}  // namespace orilo::markdown
