// Properties: converting a growing answer through the block cache gives exactly what a fresh
// conversion gives, for every sequence of texts; and a block's styled text shows exactly the
// characters of its plain text. The input is an answer's text followed by the steps that cut
// it into prefixes; a step may also cut the text back, and two answers may be updated in turn.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "markdown/block_cache.h"

namespace {

using orilo::markdown::BlockCache;
using orilo::markdown::DisplayBlocks;
using orilo::markdown::fresh_markdown_blocks;

void print_escaped(std::string_view s) {
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"')
            std::fprintf(stderr, "\\%c", c);
        else if (u < 0x20 || u >= 0x7f)
            std::fprintf(stderr, "\\x%02x", u);
        else
            std::fputc(c, stderr);
    }
}

// The characters a styled text shows: its tags left out, its entities and line breaks read.
std::string shown_text(std::string_view styled) {
    std::string out;
    std::size_t i = styled.find("</style>");
    i = i == std::string_view::npos ? 0 : i + 8;
    while (i < styled.size()) {
        if (styled.substr(i).starts_with("<br>")) {
            out += '\n';
            i += 4;
        } else if (styled[i] == '<') {
            i = std::min(styled.size(), styled.find('>', i) + 1);
        } else if (styled[i] == '&') {
            const std::size_t end = std::min(styled.size(), styled.find(';', i) + 1);
            const std::string_view entity = styled.substr(i, end - i);
            out += entity == "&amp;" ? "&" : entity == "&lt;" ? "<" : entity == "&gt;" ? ">" : "\"";
            i = end;
        } else {
            out += styled[i++];
        }
    }
    return out;
}

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s \"", what);
    print_escaped(text);
    std::fprintf(stderr, "\"\n");
    std::abort();
}

void check(BlockCache& cache, std::string_view text) {
    const DisplayBlocks cached = cache.blocks(text);
    if (cached != fresh_markdown_blocks(text))
        fail("cached blocks differ from a fresh conversion of", text);
    for (const auto& block : cached) {
        if (!block.styled.empty() && shown_text(block.styled) != block.text)
            fail("a styled text differs from its plain text in", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Integers come from the end of the input, the texts from its start.
    const std::size_t answers = input.ConsumeIntegralInRange<std::size_t>(1, 3);
    const std::size_t text_size = input.ConsumeIntegralInRange<std::size_t>(0, size);
    const std::string text = input.ConsumeBytesAsString(text_size);
    const std::string other = input.ConsumeBytesAsString(input.remaining_bytes() / 2);

    BlockCache cache(answers);
    std::size_t cut = 0;
    std::size_t other_cut = 0;
    while (cut < text.size()) {
        if (input.remaining_bytes() == 0) {
            cut = text.size();
        } else {
            const std::uint8_t step = input.ConsumeIntegral<std::uint8_t>();
            if (step < 200) {
                cut = std::min(text.size(), cut + 1 + step % 16);
            } else if (step < 228) {
                // The answer starts over from an earlier point (a retried turn, an edit).
                cut -= std::min<std::size_t>(cut, 1 + step % 32);
            } else {
                // Another answer is updated in between.
                other_cut = std::min(other.size(), other_cut + 1 + step % 8);
                check(cache, std::string_view(other).substr(0, other_cut));
                continue;
            }
        }
        check(cache, std::string_view(text).substr(0, cut));
    }
    return 0;
}
