#include "app/answer_converter.h"

#include <algorithm>
#include <asio/any_io_executor.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "markdown/answer_end.h"
#include "markdown/block_cache.h"
#include "runtime/worker_runtime.h"

namespace orilo::app {
namespace {

// Prefixes converted on a worker, kept until newer ones of the same answer replace them.
constexpr std::size_t kKeptPrefixes = 8;
// Texts waiting for a worker; the oldest goes when one more comes.
constexpr std::size_t kQueued = 8;

struct Prefix {
    std::shared_ptr<const std::string> text;  // the whole text asked for
    std::size_t size = 0;                     // how much of it the blocks are of
    markdown::DisplayBlocks blocks;

    bool whole() const { return size == text->size(); }
    std::string_view converted() const { return std::string_view(*text).substr(0, size); }
};

// Where the prefix after `from` that ends near `target` ends: after a line feed in the second
// half of the stretch, else at the start of a character.
std::size_t prefix_end(std::string_view text, std::size_t from, std::size_t target) {
    if (target >= text.size())
        return text.size();
    const std::size_t half = from + (target - from) / 2;
    const std::size_t feed = text.rfind('\n', target - 1);
    if (feed != std::string_view::npos && feed >= half)
        return feed + 1;
    std::size_t end = target;
    while (end > from + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

void convert_step(const std::shared_ptr<AnswerConverter::Shared>& shared,
                  const asio::any_io_executor& executor);

}  // namespace

struct AnswerConverter::Shared {
    std::function<void(Closure)> post;
    std::function<void()> converted;  // main thread only
    std::atomic<bool> stopped = false;

    // The worker's own: one chain of steps at a time uses it. Its texts grow by large prefixes.
    markdown::BlockCache cache{4, markdown::BlockCache::Paragraphs::ParsedWhole};
    std::atomic<std::uint64_t> generation = 0;  // prefixes kept so far

    bool drop_cache = false;      // the worker's cache goes before its next step
    std::uint64_t forgotten = 0;  // forget() calls: a prefix converted before one is not kept

    std::mutex mutex;  // guards what follows
    std::deque<std::shared_ptr<const std::string>> queue;
    std::shared_ptr<const std::string> current;  // being converted
    std::size_t current_size = 0;                // of current, converted so far
    std::size_t current_step = 0;                // what its next prefix adds
    bool running = false;                        // a worker's steps take from the queue
    std::vector<Prefix> prefixes;                // oldest first

    // A newer prefix of the same answer replaces the older ones.
    void keep(Prefix prefix) {
        std::erase_if(prefixes, [&](const Prefix& old) {
            return old.text == prefix.text ||
                   (old.size <= prefix.size && prefix.converted().starts_with(old.converted()));
        });
        if (prefixes.size() == kKeptPrefixes)
            prefixes.erase(prefixes.begin());
        prefixes.push_back(std::move(prefix));
    }

    // Queues text unless it is queued or converted already; a queued text it goes on from
    // is dropped, and the text being converted goes on as this one from where it stands.
    // Gives the copy of text queued or converted.
    std::shared_ptr<const std::string> enqueue(std::string_view text) {
        if (current && *current == text)
            return current;
        if (current && text.starts_with(*current)) {
            current = std::make_shared<const std::string>(text);
            return current;
        }
        for (const auto& queued : queue) {
            if (*queued == text)
                return queued;
        }
        std::erase_if(queue, [&](const auto& t) { return text.starts_with(*t); });
        // Answers left behind (a conversation no longer shown, say) wait no longer.
        if (queue.size() == kQueued)
            queue.pop_front();
        queue.push_back(std::make_shared<const std::string>(text));
        return queue.back();
    }

    // Whether text goes on from the one being converted.
    bool goes_on(std::string_view text) const {
        return current && text.size() > current->size() && text.starts_with(*current);
    }
};

AnswerConverter::AnswerConverter(WorkerRuntime& runtime, std::function<void(Closure)> post,
                                 std::function<void()> converted)
    : runtime_(runtime), shared_(std::make_shared<Shared>()) {
    shared_->post = std::move(post);
    shared_->converted = std::move(converted);
}

AnswerConverter::~AnswerConverter() {
    stop();
}

void AnswerConverter::stop() {
    shared_->stopped = true;
}

void AnswerConverter::forget() {
    cache_ = markdown::BlockCache();
    ends_.clear();
    Shared& s = *shared_;
    std::lock_guard lock(s.mutex);
    s.queue.clear();
    s.current.reset();
    s.prefixes.clear();
    s.drop_cache = true;
    ++s.forgotten;
    start_worker();
}

std::uint64_t AnswerConverter::generation() const {
    return shared_->generation.load();
}

AnswerConverter::Blocks AnswerConverter::blocks(std::string_view text) {
    Shared& s = *shared_;
    {
        std::lock_guard lock(s.mutex);
        for (const Prefix& prefix : s.prefixes) {
            if (prefix.whole() && *prefix.text == text) {
                std::erase_if(ends_, [&](const End& end) { return end.text == prefix.text; });
                return {prefix.blocks, true};
            }
        }
    }
    if (const std::size_t parse = cache_.parsed_size(text);
        parse <= kGoingOnAtOnce || (parse <= kAtOnce && !cache_.goes_on(text)))
        return {cache_.blocks(text), true};
    if (const End* end = end_of(text))
        return {end->blocks, false, true};
    std::lock_guard lock(s.mutex);
    Blocks shown{{}, false};
    std::size_t longest = 0;
    for (const Prefix& prefix : s.prefixes) {
        if (prefix.size > longest && text.starts_with(prefix.converted())) {
            longest = prefix.size;
            shown.blocks = prefix.blocks;
        }
    }
    const bool going_on = longest > 0 || cache_.goes_on(text) || s.goes_on(text);
    std::shared_ptr<const std::string> queued = s.enqueue(text);
    start_worker();
    if (going_on)
        return shown;
    // Opened rather than going on: its end shows at once.
    if (ends_.size() == kKeptPrefixes)
        ends_.erase(ends_.begin());
    ends_.push_back({std::move(queued), markdown::end_blocks(text, markdown::end_cut(text, kEnd))});
    return {ends_.back().blocks, false, true};
}

const AnswerConverter::End* AnswerConverter::end_of(std::string_view text) const {
    for (const End& end : ends_) {
        if (*end.text == text)
            return &end;
    }
    return nullptr;
}

// The caller holds the mutex.
void AnswerConverter::start_worker() {
    Shared& s = *shared_;
    if (s.running)
        return;
    s.running = true;
    asio::post(runtime_.executor(), [shared = shared_, executor = runtime_.executor()] {
        convert_step(shared, executor);
    });
}

namespace {

// Converts one prefix of the first queued text, then posts itself again, so the worker's
// sessions get their turn between prefixes. Each prefix adds about as much as the next
// conversion parses again: it adds a bounded part of the blocks of an answer of many blocks,
// and an answer parsed whole each time (one long paragraph) costs at most about twice its
// parse.
void convert_step(const std::shared_ptr<AnswerConverter::Shared>& shared,
                  const asio::any_io_executor& executor) {
    using Shared = AnswerConverter::Shared;
    constexpr std::size_t kAtOnce = AnswerConverter::kAtOnce;
    Shared& s = *shared;
    std::shared_ptr<const std::string> text;
    std::uint64_t forgotten = 0;
    {
        std::lock_guard lock(s.mutex);
        if (std::exchange(s.drop_cache, false))
            s.cache = markdown::BlockCache(4, markdown::BlockCache::Paragraphs::ParsedWhole);
        forgotten = s.forgotten;
        if (s.stopped || (!s.current && s.queue.empty())) {
            s.current.reset();
            s.running = false;
            return;
        }
        if (!s.current) {
            s.current = s.queue.front();
            s.queue.pop_front();
            // What the worker converted of it before stays: an answer that went on after
            // being converted is converted on from its last blocks.
            s.current_size = s.current->size() - s.cache.parsed_size(*s.current);
            s.current_step = kAtOnce;
        }
        text = s.current;
    }
    const std::size_t size = prefix_end(*text, s.current_size, s.current_size + s.current_step);
    markdown::DisplayBlocks blocks;
    std::size_t next_step = kAtOnce;
    {
        const std::string_view prefix = std::string_view(*text).substr(0, size);
        blocks = s.cache.blocks(prefix);
        // What the next prefix parses again besides its own part: little after many blocks,
        // the whole prefix when it is one long block.
        next_step = std::max(kAtOnce, s.cache.parsed_size(prefix));
    }
    {
        std::lock_guard lock(s.mutex);
        if (s.forgotten != forgotten) {
            // Forgotten while it was converted: the next step starts on what waits now.
            asio::post(executor, [shared, executor] { convert_step(shared, executor); });
            return;
        }
        s.keep({text, size, std::move(blocks)});
        // The text may have been replaced meanwhile by one going on from it.
        if (s.current == text && size == text->size())
            s.current.reset();
        s.current_size = size;
        s.current_step = next_step;
        ++s.generation;
    }
    s.post([weak = std::weak_ptr<Shared>(shared)] {
        const std::shared_ptr<Shared> alive = weak.lock();
        if (alive && !alive->stopped)
            alive->converted();
    });
    asio::post(executor, [shared, executor] { convert_step(shared, executor); });
}

}  // namespace

}  // namespace orilo::app
