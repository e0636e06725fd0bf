#pragma once

// Memory for cmark-gfm's parses: most of a parse's time went to allocating and freeing its
// many small nodes one by one. A parse here takes its memory from a per-thread arena instead
// and gives all of it back at once when its document is dropped. Documents are dropped in the
// reverse order of their parses (they are locals of nested calls).

#include <cmark-gfm.h>

#include <cstddef>

namespace orilo::markdown {

class ArenaScope {
  public:
    ArenaScope();
    ~ArenaScope();
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;

    // The allocator that cmark-gfm uses inside this scope.
    static cmark_mem* allocator();

  private:
    std::size_t chunk_;
    std::size_t used_;
    std::size_t depth_;
};

}  // namespace orilo::markdown
