/*
 * Picks a place near the end of a long answer and builds the block lists that show this end before
 * the rest is converted. end_cut finds the place, and end_blocks converts the text from there and
 * puts one pending block before it. Once the whole answer is converted, whole_end makes a list of
 * the same shape from its blocks, and same_end counts how many blocks two lists share at their
 * ends. The functions keep no state between calls.
 */
#include "markdown/answer_end.h"

#include <algorithm>
#include <cstdint>

#include "markdown/block_cache.h"

namespace orilo::markdown {
namespace {

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// A code fence's mark when the line opens or closes one: its character and length.
struct Fence {
    char mark = 0;
    std::size_t length = 0;
};

Fence fence_of(std::string_view line) {
    std::size_t indent = 0;
    while (indent < line.size() && indent < 4 && line[indent] == ' ')
        ++indent;
    // Four spaces or more make indented code, not a fence. With fewer, "  ````cpp" gives a
    // backtick and length 4.
    if (indent == 4 || indent >= line.size() || (line[indent] != '`' && line[indent] != '~'))
        return {};
    const char mark = line[indent];
    std::size_t end = indent;
    while (end < line.size() && line[end] == mark)
        ++end;
    if (end - indent < 3)
        return {};
    return {mark, end - indent};
}

// A fence closes with its own character, at least as many of them, and nothing but blanks after:
// "````" is closed by "`````" but not by "```" or "````cpp". open must hold a mark, since with an
// empty one a plain line would pass the test and substr would throw.
bool closes(const Fence& open, std::string_view line) {
    const Fence fence = fence_of(line);
    if (fence.mark != open.mark || fence.length < open.length)
        return false;
    const std::size_t after = line.find(fence.mark);
    return blank(line.substr(after + fence.length));
}

// Inside running text: after a word that ends a sentence or clause, else after any word, else
// at the first character from `from`.
std::size_t word_cut(std::string_view text, std::size_t from) {
    std::size_t any = std::string_view::npos;
    // Starts at 1 or later because the character before the space is read, and stops short of the
    // last character so that the cut leaves some text. In "Yes. And no" from 2, the space at 4
    // follows a full stop, so the cut is 5.
    for (std::size_t i = std::max<std::size_t>(from, 1); i + 1 < text.size(); ++i) {
        if (text[i] != ' ')
            continue;
        if (text.substr(i - 1, 1).find_first_of(".;:!?") == 0)
            return i + 1;
        if (any == std::string_view::npos)
            any = i + 1;
    }
    if (any != std::string_view::npos)
        return any;
    // Text without a usable space is cut at a character. Bytes of the form 10xxxxxx continue a
    // UTF-8 character, so they are passed over and no character is split.
    std::size_t at = from;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

}  // namespace

EndCut end_cut(std::string_view text, std::size_t most) {
    if (text.size() <= most)
        return {};
    // The first byte where a cut keeps to the limit: 1000 bytes with most at 300 give 700. Lines
    // before it are still read, because only they tell whether a code fence is open there.
    const std::size_t window = text.size() - most;
    Fence open;
    std::string_view open_line;
    bool after_blank = true;
    std::size_t in_code = std::string_view::npos;
    std::string code_lead;
    std::size_t line_start = std::string_view::npos;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t feed = text.find('\n', at);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        const std::string_view line = text.substr(at, end - at);
        if (at >= window) {
            // An indented line may belong to a list item or code block above it, so it does not
            // count as the start of a top-level block.
            if (open.mark == 0 && after_blank && !blank(line) && line[0] != ' ' && line[0] != '\t')
                return {at, {}};
            // Only the first such line is kept, and the scan goes on, since a top-level block
            // further down is the better cut. The lead is built now because open_line changes when
            // a later fence opens.
            if (open.mark != 0 && in_code == std::string_view::npos) {
                in_code = at;
                code_lead = std::string(open_line) + "\n";
            }
            if (open.mark == 0 && line_start == std::string_view::npos && !blank(line))
                line_start = at;
        }
        // The fence state changes after the checks above, so a line that opens a fence can be the
        // cut itself and needs no lead.
        if (open.mark != 0) {
            if (closes(open, line))
                open = {};
        } else if (const Fence fence = fence_of(line); fence.mark != 0) {
            open = fence;
            open_line = line;
        }
        after_blank = blank(line);
        at = end + 1;
    }
    if (in_code != std::string_view::npos)
        return {in_code, std::move(code_lead)};
    if (line_start != std::string_view::npos)
        return {line_start, {}};
    return {word_cut(text, window), {}};
}

DisplayBlock pending_block(std::size_t size, std::size_t lines) {
    DisplayBlock block;
    block.kind = DisplayBlock::Pending;
    // Limited before the cast, as a larger size would not fit the field.
    block.pending_size = static_cast<std::int32_t>(std::min<std::size_t>(size, INT32_MAX));
    block.pending_lines = static_cast<std::int32_t>(std::clamp<std::size_t>(lines, 1, INT32_MAX));
    return block;
}

DisplayBlocks end_blocks(std::string_view text, const EndCut& cut) {
    const std::string_view before = text.substr(0, cut.from);
    DisplayBlocks blocks;
    blocks.push_back(pending_block(
        before.size(),
        static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1));
    // For a cut inside code, the lead repeats the opening fence line, so the rest is converted as
    // code and not as running text.
    const DisplayBlocks end = fresh_markdown_blocks(cut.lead + std::string(text.substr(cut.from)));
    for (std::size_t i = 0; i < end.size(); ++i)
        blocks.push_back(end.block(i));
    return blocks;
}

std::size_t same_end(const DisplayBlocks& a, const DisplayBlocks& b) {
    std::size_t same = 0;
    while (same < a.size() && same < b.size()) {
        const DisplayBlocks::Block& x = a.block(a.size() - 1 - same);
        const DisplayBlocks::Block& y = b.block(b.size() - 1 - same);
        // Comparing the handles first spares the comparison of contents when both lists share the
        // block.
        if (x != y && !(*x == *y))
            break;
        ++same;
    }
    return same;
}

DisplayBlocks whole_end(const DisplayBlocks& whole, std::size_t shown, const DisplayBlock& pending,
                        std::size_t shown_before) {
    // Without this limit, whole.size() - shown would wrap around below.
    shown = std::min(shown, whole.size());
    DisplayBlocks blocks;
    if (shown < whole.size()) {
        // The blocks it stands for now are about as long as the rest of those it stood for.
        const std::size_t stood =
            std::max<std::size_t>(1, whole.size() - std::min(shown_before, whole.size()));
        const std::size_t left = whole.size() - shown;
        // Scales by the number of blocks, never up and never below 1. With 10 blocks, shown_before
        // 2 and shown 4, the old block stood for 8 and the new one stands for 6, so a size of 800
        // becomes 600. stood is at least 1, which rules out a division by zero.
        const auto part = [&](std::int32_t n) {
            return std::max<std::size_t>(
                1, static_cast<std::size_t>(n) * std::min(left, stood) / stood);
        };
        blocks.push_back(pending_block(part(pending.pending_size), part(pending.pending_lines)));
    }
    for (std::size_t i = whole.size() - shown; i < whole.size(); ++i)
        blocks.push_back(whole.block(i));
    return blocks;
}

}  // namespace orilo::markdown
