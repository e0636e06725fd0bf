#include "markdown/parse_arena.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace orilo::markdown {
namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kHeader = 16;  // the allocation's size, kept for realloc
constexpr std::size_t kChunkSize = 256 * 1024;
// Chunks kept for the next parse: fresh memory costs a page fault per page, a good part of a
// long answer's conversion. A very long text's chunks beyond these are given back.
constexpr std::size_t kKeptChunks = 32;

struct Arena {
    std::vector<std::unique_ptr<char[]>> chunks;
    std::vector<std::size_t> sizes;
    std::size_t chunk = 0;  // current chunk
    std::size_t used = 0;   // bytes used in it
    std::size_t depth = 0;  // open scopes
    char* last = nullptr;   // the most recent allocation, which can grow or shrink in place
};

thread_local Arena arena;

std::size_t rounded(std::size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

std::size_t& size_of(void* p) {
    return *reinterpret_cast<std::size_t*>(static_cast<char*>(p) - kHeader);
}

void* allocate(std::size_t size) {
    if (arena.depth == 0) {
        std::fprintf(stderr, "orilo: cmark-gfm allocated outside a parse scope\n");
        std::abort();
    }
    const std::size_t need = kHeader + rounded(size == 0 ? 1 : size);
    while (arena.chunk < arena.chunks.size() && arena.used + need > arena.sizes[arena.chunk]) {
        ++arena.chunk;
        arena.used = 0;
    }
    if (arena.chunk == arena.chunks.size()) {
        const std::size_t chunk_size = need > kChunkSize ? need : kChunkSize;
        arena.chunks.emplace_back(new char[chunk_size]);
        arena.sizes.push_back(chunk_size);
        arena.used = 0;
    }
    char* p = arena.chunks[arena.chunk].get() + arena.used + kHeader;
    arena.used += need;
    size_of(p) = size;
    arena.last = p;
    return p;
}

bool is_last(void* p) {
    return p != nullptr && p == arena.last && arena.chunk < arena.chunks.size();
}

void* arena_calloc(std::size_t count, std::size_t size) {
    const std::size_t total = count * size;
    if (size != 0 && total / size != count) {
        std::fprintf(stderr, "orilo: cmark-gfm allocation too large\n");
        std::abort();
    }
    void* p = allocate(total);
    std::memset(p, 0, total);
    return p;
}

void* arena_realloc(void* p, std::size_t size) {
    if (p == nullptr)
        return allocate(size);
    const std::size_t old = size_of(p);
    if (is_last(p)) {
        // Grow or shrink the latest allocation where it is, when its chunk has room.
        char* base = arena.chunks[arena.chunk].get();
        const std::size_t start = static_cast<std::size_t>(static_cast<char*>(p) - base);
        if (start + rounded(size == 0 ? 1 : size) <= arena.sizes[arena.chunk]) {
            arena.used = start + rounded(size == 0 ? 1 : size);
            size_of(p) = size;
            return p;
        }
    }
    void* moved = allocate(size);
    std::memcpy(moved, p, old < size ? old : size);
    return moved;
}

void arena_free(void* p) {
    // Only the latest allocation is taken back early; everything else goes with the scope.
    if (is_last(p)) {
        char* base = arena.chunks[arena.chunk].get();
        arena.used = static_cast<std::size_t>(static_cast<char*>(p) - base) - kHeader;
        arena.last = nullptr;
    }
}

cmark_mem arena_mem{arena_calloc, arena_realloc, arena_free};

}  // namespace

ArenaScope::ArenaScope() : chunk_(arena.chunk), used_(arena.used), depth_(++arena.depth) {
    arena.last = nullptr;
}

ArenaScope::~ArenaScope() {
    if (arena.depth != depth_) {
        std::fprintf(stderr, "orilo: parse scopes closed out of order\n");
        std::abort();
    }
    --arena.depth;
    arena.chunk = chunk_;
    arena.used = used_;
    arena.last = nullptr;
    if (arena.depth == 0 && arena.chunks.size() > kKeptChunks) {
        arena.chunks.resize(kKeptChunks);
        arena.sizes.resize(kKeptChunks);
        arena.chunk = 0;
        arena.used = 0;
    }
}

cmark_mem* ArenaScope::allocator() {
    return &arena_mem;
}

}  // namespace orilo::markdown
