#pragma once

// Answers' Markdown as display blocks, without holding the window on a huge answer.
//
// Most conversions are short: a streamed answer is converted again only after its kept blocks
// (see markdown/block_cache.h), and those run at once, with a cache of the main thread's own.
// A conversion that would parse a lot (an answer that came in one huge piece, a long one
// opened for the first time, or one long paragraph going on) runs on a worker thread instead,
// with the worker's cache, in ever longer prefixes of the text, so the answer fills in as it
// would have streamed. Until it is done the caller gets the blocks of the longest prefix
// converted so far, marked as not whole, and `converted` runs on the main thread after each
// prefix: asking again then gives the newer blocks. An answer going on in one long block
// (a paragraph, a code block) goes to the worker sooner: each piece would parse all of that
// block again, and the caller keeps the blocks it shows meanwhile.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "markdown/block_cache.h"
#include "markdown/display_blocks.h"
#include "runtime/closure.h"

namespace orilo {
class WorkerRuntime;
}  // namespace orilo

namespace orilo::app {

class AnswerConverter {
  public:
    // Conversions that would parse more than this run on a worker.
    static constexpr std::size_t kAtOnce = 256 * 1024;
    // The same for a text that goes on from one converted before.
    static constexpr std::size_t kGoingOnAtOnce = 32 * 1024;
    // At most this much of a huge answer's end is converted at once.
    static constexpr std::size_t kEnd = 32 * 1024;

    // post: hands a closure to the main thread. converted: runs there after each prefix a
    // worker converted.
    AnswerConverter(WorkerRuntime& runtime, std::function<void(Closure)> post,
                    std::function<void()> converted);
    // A conversion still running stops after its current prefix.
    ~AnswerConverter();
    // Converts nothing more: a conversion running stops after its current prefix, and
    // `converted` is not called again.
    void stop();
    AnswerConverter(const AnswerConverter&) = delete;
    AnswerConverter& operator=(const AnswerConverter&) = delete;

    struct Blocks {
        markdown::DisplayBlocks blocks;
        bool whole = true;  // false: of a part only, while the rest is converted
        bool ends = false;  // the part is the text's end, after a Pending block
    };
    Blocks blocks(std::string_view text);
    // Lets go of every answer converted or waiting, and of both caches: the answers shown are
    // others now, and a huge one held here would keep its memory.
    void forget();
    // Grows each time a worker has converted more: asking again may then give more.
    std::uint64_t generation() const;

    // What the converter shares with the worker's steps; known only where it is defined.
    struct Shared;

  private:
    struct End {
        std::shared_ptr<const std::string> text;
        markdown::DisplayBlocks blocks;
    };
    const End* end_of(std::string_view text) const;
    void start_worker();

    WorkerRuntime& runtime_;
    markdown::BlockCache cache_;  // the main thread's
    std::vector<End> ends_;       // oldest first
    std::shared_ptr<Shared> shared_;
};

}  // namespace orilo::app
