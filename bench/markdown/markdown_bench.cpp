// Converting answers of three shapes: cold, next to cmark-gfm's own parse of the same text,
// and while streaming (the cost of one update when the answer is 20 KB and 200 KB long).

#include <benchmark/benchmark.h>
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <chrono>
#include <string>
#include <string_view>

#include "markdown/block_cache.h"

namespace {

using orilo::markdown::BlockCache;
using orilo::markdown::fresh_markdown_blocks;

// 204,800 bytes in 4,000 chunks make 51 bytes a chunk after the integer division.
constexpr std::size_t kAnswerSize = 200 * 1024;
constexpr std::size_t kChunks = 4000;

enum class Shape { ManyBlocks, CodeBlock, LongTable, Paragraph };

// Repeats a numbered piece of Markdown until the text is long enough, then cuts it. The number
// makes the pieces differ from one another. The shapes differ in how many top-level blocks they
// give: ManyBlocks adds several with each round, while the other three stay one block that keeps
// growing.
std::string answer(Shape shape) {
    std::string text;
    int n = 0;
    switch (shape) {
        case Shape::ManyBlocks:
            while (text.size() < kAnswerSize) {
                ++n;
                text += "## Step " + std::to_string(n) + ": r\u00e9sum\u00e9 \u2192 plan\n\n";
                text +=
                    "This paragraph has *emphasis*, **strong text**, `inline code` and a link to "
                    "https://example.com/docs/page" +
                    std::to_string(n) +
                    ". It runs over\nseveral lines so that soft breaks appear, and it "
                    "mentions [a named link](http://example.org/x).\n\n";
                text +=
                    "- first item with `code`\n- second item\n  1. nested one\n  2. nested "
                    "two\n- third item, ~~struck~~\n\n";
                text += "> A quoted remark\n> over two lines.\n\n";
            }
            break;
        case Shape::CodeBlock:
            // The fence is never closed, so the whole text is one open code block, as it is while
            // such an answer still streams in.
            text = "```cpp\n";
            while (text.size() < kAnswerSize) {
                ++n;
                text += "    auto value" + std::to_string(n) + " = compute(input[" +
                        std::to_string(n) + "], \"text\");  // step\n";
            }
            break;
        case Shape::Paragraph:
            while (text.size() < kAnswerSize) {
                ++n;
                text += "Word " + std::to_string(n) +
                        " of a paragraph that never ends, with *some emphasis*, a `span` and "
                        "**strong words** now and then; ";
            }
            break;
        case Shape::LongTable:
            text = "| name | value | note |\n|---|---:|---|\n";
            while (text.size() < kAnswerSize) {
                ++n;
                text += "| row " + std::to_string(n) + " | " + std::to_string(n * 7) +
                        " | caf\u00e9 `x` **y** |\n";
            }
            break;
    }
    // The loops stop at the first piece that passes the limit, so the text is never shorter than
    // this and the shapes come out at the same size.
    text.resize(kAnswerSize);
    return text;
}

// Parses with the table and strikethrough extensions, which the sample texts use. The caller owns
// the returned tree and must free it with cmark_node_free.
cmark_node* cmark_parse(std::string_view text) {
    // The extensions are looked up by name below, and the lookup finds them only once they are
    // registered.
    cmark_gfm_core_extensions_ensure_registered();
    cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
    cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension("table"));
    cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension("strikethrough"));
    cmark_parser_feed(parser, text.data(), text.size());
    cmark_node* doc = cmark_parser_finish(parser);
    cmark_parser_free(parser);
    return doc;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Blocks with styled and plain text for the whole answer, without the cache; the counter
// parse_ratio is cmark-gfm's parse time divided by ours.
void Conversion(benchmark::State& state, Shape shape) {
    const std::string text = answer(shape);
    double ours = 0, parse = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            // The inner scope destroys the blocks before the clock is read, so freeing them is
            // part of the measured time, as freeing the tree is for cmark-gfm.
            auto blocks = fresh_markdown_blocks(text);
            benchmark::DoNotOptimize(blocks.size());
        }
        const double converted = seconds_since(start);
        start = std::chrono::steady_clock::now();
        cmark_node* doc = cmark_parse(text);
        benchmark::DoNotOptimize(doc);
        cmark_node_free(doc);
        parse += seconds_since(start);
        ours += converted;
        // Only the conversion counts as the iteration's time. The cmark-gfm parse runs in the same
        // iteration, under the same conditions, but goes into the counter alone.
        state.SetIterationTime(converted);
    }
    // A ratio of the two sums, not a mean of ratios: 300 ms of parsing against 150 ms of
    // conversion gives 2, and above 1 the conversion is the faster one.
    state.counters["parse_ratio"] = parse / ours;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// One streamed update (a chunk of kAnswerSize / kChunks bytes) at a given answer length.
class Stream {
  public:
    // Keeps only a view, so the text must outlive the stream. The length at must be larger than
    // one chunk and leave room for 31 more after it.
    Stream(const std::string& text, std::size_t at) : text_(text), at_(at) {}

    double next_update() {
        constexpr std::size_t kWindow = 32;
        const std::size_t chunk = text_.size() / kChunks;
        // Every 32 updates the length goes back to the start, so the answer stays near at_ however
        // many iterations run. The cache is first given the text one chunk short of at_, outside
        // the timing, so the first timed update also grows the text by one chunk.
        if (step_ % kWindow == 0)
            benchmark::DoNotOptimize(cache_.blocks(text_.substr(0, at_ - chunk)).size());
        // With at_ at 20,480 and chunks of 51 bytes, the window runs from 20,480 to 22,061 bytes
        // and then starts again.
        const std::size_t end = at_ + (step_ % kWindow) * chunk;
        ++step_;
        const auto start = std::chrono::steady_clock::now();
        {
            auto blocks = cache_.blocks(text_.substr(0, end));
            benchmark::DoNotOptimize(blocks.size());
        }
        return seconds_since(start);
    }

  private:
    std::string_view text_;
    std::size_t at_;
    std::size_t step_ = 0;
    BlockCache cache_;
};

// The cost of one update at 20 KB and at 200 KB (counters in microseconds) and their ratio.
void Streaming(benchmark::State& state, Shape shape) {
    const std::string text = answer(shape);
    Stream small(text, 20 * 1024);
    // Starting 40 chunks before the end, at 202,760 bytes, leaves room for the window: its last
    // update ends at 204,341, still inside the text.
    Stream large(text, kAnswerSize - 40 * (kAnswerSize / kChunks));
    double at_small = 0, at_large = 0;
    for (auto _ : state) {
        const double s = small.next_update();
        const double l = large.next_update();
        at_small += s;
        at_large += l;
        state.SetIterationTime(s + l);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["us_at_20KB"] = at_small / n * 1e6;
    state.counters["us_at_200KB"] = at_large / n * 1e6;
    // Near 1, an update costs the same at both lengths; near 10, the cost grows with the whole
    // answer.
    state.counters["ratio_200_to_20"] = at_large / at_small;
}

// Manual time, because an iteration also does work that must not count: the cmark-gfm parse here,
// and resetting the cache in the streaming cases.
BENCHMARK_CAPTURE(Conversion, many_blocks, Shape::ManyBlocks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Conversion, code_block, Shape::CodeBlock)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Conversion, long_table, Shape::LongTable)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Streaming, many_blocks, Shape::ManyBlocks)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Streaming, code_block, Shape::CodeBlock)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Streaming, paragraph, Shape::Paragraph)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Streaming, long_table, Shape::LongTable)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
