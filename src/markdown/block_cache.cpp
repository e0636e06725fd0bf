#include "markdown/block_cache.h"

#include <algorithm>
#include <cstring>

#include "markdown/inline_text.h"
#include "markdown/markdown.h"
#include "markdown/white_space.h"

namespace orilo::markdown {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A paragraph at the end this long goes on from a settled point; the point moves on once the
// text after it is kSettleStep long; each time, this many points are tried, the last first.
constexpr std::size_t kSettledFrom = 8 * 1024;
constexpr std::size_t kSettleStep = 2 * 1024;
constexpr int kSettleTries = 4;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool is_letter_or_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether `at` lies inside a word of ASCII letters and digits only, after the word's first
// character, with a blank before the word and one after it: no inline construct and no web
// address runs through it, and a text that starts there starts no block.
bool settle_point(std::string_view text, std::size_t at) {
    if (at == 0 || at >= text.size() || !is_letter_or_digit(text[at - 1]) ||
        !is_letter_or_digit(text[at]))
        return false;
    std::size_t start = at - 1;
    while (start > 0 && is_letter_or_digit(text[start - 1]))
        --start;
    std::size_t end = at + 1;
    while (end < text.size() && is_letter_or_digit(text[end]))
        ++end;
    return start > 0 && is_blank(text[start - 1]) && end < text.size() && is_blank(text[end]);
}

// Settle points in text[from, to), the last first, one a word.
std::vector<std::size_t> settle_points(std::string_view text, std::size_t from, std::size_t to) {
    std::vector<std::size_t> found;
    for (std::size_t at = to; at > from && found.size() < kSettleTries; --at) {
        const std::size_t point = at - 1;
        if (!is_blank(text[point]) || point + 2 >= to)
            continue;
        // A word starts after this blank: the point is after its first character.
        if (point + 2 > from && settle_point(text, point + 2))
            found.push_back(point + 2);
    }
    return found;
}

// Looks up converted blocks of an earlier text by start offset and source.
template <typename Blocks, typename Get>
ConvertedLookup lookup_in(const Blocks& blocks, std::string_view old_text, Get get) {
    return [&blocks, old_text, get](
               int kind, std::size_t start,
               std::string_view source) -> std::shared_ptr<const DisplayBlock> {
        auto it = std::lower_bound(blocks.begin(), blocks.end(), start,
                                   [&](const auto& b, std::size_t s) { return get(b).start < s; });
        if (it == blocks.end())
            return nullptr;
        const TopBlock& old = get(*it);
        if (old.start != start || !old.display || old.display->kind != kind ||
            old.end - old.start != source.size() ||
            std::memcmp(old_text.data() + old.start, source.data(), source.size()) != 0)
            return nullptr;
        return old.display;
    };
}

const TopBlock& top_of(const TopBlock& b) {
    return b;
}

template <typename Blocks, typename Get>
std::size_t count_bracket_headings(const Blocks& blocks, Get get) {
    return static_cast<std::size_t>(std::count_if(
        blocks.begin(), blocks.end(), [&](const auto& b) { return get(b).heading_with_bracket; }));
}

// End of the line that starts at line_start, with its line ending; 0 when the line is not
// complete yet (a "\r" at the very end may still become "\r\n").
std::size_t complete_line_end(std::string_view text, std::size_t line_start) {
    // A plain loop: find_first_of calls memchr on its set for every byte it passes, and this
    // runs several times per streamed update.
    std::size_t end = line_start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    if (end >= text.size())
        return 0;
    if (text[end] == '\n')
        return end + 1;
    if (end + 1 == text.size())
        return 0;
    return text[end + 1] == '\n' ? end + 2 : end + 1;
}

// Whether the lines of text[base..], parsed right after a lead that ends at lead_end, are read
// as in the whole text. They are not when the "\n" at base belongs to a "\r\n" (base starts no
// line, as after an edit), or when it would join a bare "\r" that ends the lead into one line
// ending, so that a line of the text is lost.
bool rest_follows_lead(std::string_view text, std::size_t lead_end, std::size_t base) {
    return base >= text.size() || text[base] != '\n' ||
           (text[base - 1] != '\r' && text[lead_end - 1] != '\r');
}

// Whether text may define a link reference, which a heading anywhere may name.
bool may_define(std::string_view text) {
    return text.find("]:") != std::string_view::npos;
}

}  // namespace

BlockCache::BlockCache(std::size_t answers, Paragraphs paragraphs)
    : answers_(std::max<std::size_t>(answers, 1)), paragraphs_(paragraphs) {}

// A table at the end (the last block, or the one before it while a new row is not a row yet)
// goes on from its last row: its header and delimiter rows are parsed again in front of that
// row, its other rows are not.
BlockCache::Match BlockCache::table_match(Answer& answer, std::string_view text) {
    const std::size_t count = answer.blocks.size();
    std::size_t index = count;
    for (std::size_t back = 1; back <= 2 && back <= count; ++back) {
        if (answer.blocks[count - back].block.is_table) {
            index = count - back;
            break;
        }
    }
    if (index == count)
        return {};
    const TopBlock& table = answer.blocks[index].block;
    const std::string_view old = answer.text;
    const std::size_t header_end = complete_line_end(old, table.line_start);
    const std::size_t delimiter_end = header_end == 0 ? 0 : complete_line_end(old, header_end);
    if (delimiter_end == 0 || table.end <= delimiter_end)
        return {};
    const std::size_t last_line_end = old.find_last_of("\r\n", table.end - 1);
    const std::size_t last_row = last_line_end == std::string_view::npos ? 0 : last_line_end + 1;
    if (last_row < delimiter_end || last_row > text.size() ||
        std::memcmp(old.data(), text.data(), last_row) != 0 ||
        !rest_follows_lead(text, delimiter_end, last_row) ||
        text.substr(table.line_start).starts_with(kByteOrderMark))
        return {};
    Lead lead;
    lead.start = table.line_start;
    lead.end = delimiter_end;
    return {&answer, index, last_row, lead};
}

// An open code block at the end goes on from its last line: its fence line is parsed again in
// front of that line, the lines before it are kept.
BlockCache::Match BlockCache::code_match(Answer& answer, std::string_view text) {
    if (answer.blocks.empty())
        return {};
    const std::size_t index = answer.blocks.size() - 1;
    const TopBlock& code = answer.blocks[index].block;
    if (!code.open_code || code.open_code->tail_start == 0 || !code.display)
        return {};
    const TopBlock::OpenCode& open = *code.open_code;
    const std::string_view old = answer.text;
    if (open.tail_start > text.size() ||
        std::memcmp(old.data(), text.data(), open.tail_start) != 0 ||
        !rest_follows_lead(text, open.fence_end, open.tail_start) ||
        text.substr(code.line_start).starts_with(kByteOrderMark))
        return {};
    // The shown code lost its trailing line feeds; the kept lines may end with some of them.
    const std::string_view shown = code.display->text;
    Lead lead;
    lead.start = code.line_start;
    lead.end = open.fence_end;
    lead.is_code = true;
    lead.code = shown.substr(0, std::min(open.tail_code, shown.size()));
    lead.code_line_feeds = open.tail_code - lead.code.size();
    return {&answer, index, open.tail_start, lead};
}

// Whether the rest parsed after a lead starts with the block the lead belongs to.
bool BlockCache::lead_held(const Match& match, const std::vector<TopBlock>& rest) {
    if (rest.empty() || rest.front().line_start != match.lead.start)
        return false;
    const TopBlock& first = rest.front();
    if (match.lead.is_code)
        return first.display && first.display->kind == DisplayBlock::Code;
    return first.is_table && !first.split_from_paragraph;
}

BlockCache::Match BlockCache::best_match(std::string_view text, bool with_lead) {
    Match best;
    for (Answer& answer : answers_) {
        if (const Match code = with_lead ? code_match(answer, text) : Match{};
            code.answer != nullptr && code.reuse_to > best.reuse_to) {
            best = code;
            continue;
        }
        if (const Match table = with_lead ? table_match(answer, text) : Match{};
            table.answer != nullptr && table.reuse_to > best.reuse_to) {
            best = table;
            continue;
        }
        // The blocks before a block stay as they are when the line that started it is
        // complete and unchanged: that line closed them. Try the last few blocks.
        const std::size_t count = answer.blocks.size();
        for (std::size_t tried = 0; tried < 3 && tried < count; ++tried) {
            const std::size_t index = count - 1 - tried;
            const TopBlock& block = answer.blocks[index].block;
            const std::size_t line_start = block.line_start;
            if (line_start == 0 || line_start <= best.reuse_to)
                break;
            if (block.split_from_paragraph)
                continue;
            const std::size_t line_end = complete_line_end(answer.text, line_start);
            if (line_end == 0 || line_end > text.size() ||
                std::memcmp(answer.text.data(), text.data(), line_end) != 0)
                continue;
            if (text.substr(line_start).starts_with(kByteOrderMark))
                break;
            best = {&answer, index, line_start, {}};
            break;
        }
    }
    return best;
}

// Parses the text after the match on its own. The old blocks from there on are moved aside
// (old_rest_) to be looked up by source; restore_rest puts them back.
std::vector<TopBlock> BlockCache::parse_rest(const Match& match, std::string_view text) {
    Answer& answer = *match.answer;
    old_rest_.clear();
    for (std::size_t i = match.first_parsed; i < answer.blocks.size(); ++i)
        old_rest_.push_back(std::move(answer.blocks[i].block));
    return top_blocks(text, match.reuse_to, lookup_in(old_rest_, answer.text, top_of), match.lead);
}

void BlockCache::restore_rest(const Match& match) {
    Answer& answer = *match.answer;
    for (std::size_t i = 0; i < old_rest_.size(); ++i)
        answer.blocks[match.first_parsed + i].block = std::move(old_rest_[i]);
    old_rest_.clear();
}

BlockCache::Answer& BlockCache::least_recently_used() {
    return *std::min_element(answers_.begin(), answers_.end(),
                             [](const Answer& a, const Answer& b) { return a.used < b.used; });
}

void BlockCache::append(Answer& answer, std::vector<TopBlock> blocks) {
    for (TopBlock& block : blocks) {
        answer.bracket_headings += block.heading_with_bracket ? 1 : 0;
        const std::size_t shown_before = answer.shown.size();
        if (block.display)
            answer.shown.push_back(block.display);
        answer.blocks.push_back({std::move(block), shown_before});
    }
}

void BlockCache::parse_all(Answer& answer, std::string_view text, const Answer* previous) {
    std::vector<TopBlock> blocks =
        previous != nullptr
            ? top_blocks(text, 0,
                         lookup_in(previous->blocks, previous->text,
                                   [](const Kept& k) -> const TopBlock& { return k.block; }))
            : top_blocks(text, 0);
    answer.blocks.clear();
    answer.shown = {};
    answer.bracket_headings = 0;
    append(answer, std::move(blocks));
    answer.text.assign(text);
}

// A long paragraph at the end whose text up to its settled point is unchanged, with no line
// break after that point.
BlockCache::Answer* BlockCache::paragraph_match(std::string_view text) {
    for (Answer& answer : answers_) {
        const std::size_t at = answer.settled.at;
        if (at == 0 || text.size() <= at || std::memcmp(answer.text.data(), text.data(), at) != 0 ||
            !settle_point(text, at) || text.find_first_of("\r\n", at) != std::string_view::npos)
            continue;
        return &answer;
    }
    return nullptr;
}

DisplayBlocks BlockCache::go_on_paragraph(Answer& answer, std::string_view text) const {
    const Settled& settled = answer.settled;
    Kept& last = answer.blocks.back();
    const std::string_view rest = trim_end(text.substr(settled.at));
    BlockTexts texts = block_texts(rest);
    auto display = std::make_shared<const DisplayBlock>(
        DisplayBlock{DisplayBlock::Text,
                     {},
                     styled_of(settled.styled_body, styled_body(texts.styled)),
                     settled.plain + texts.plain});
    last.block.end = settled.at + rest.size();
    last.block.display = display;
    answer.shown = answer.shown.first(last.shown_before);
    answer.shown.push_back(std::move(display));
    answer.text.resize(settled.at);
    answer.text.append(text.substr(settled.at));
    settle(answer, text, true);
    return answer.shown;
}

// Looks for a settled point in a long paragraph at the end, or moves on the one it has (which
// `kept` tells still holds), converting the paragraph up to it; keeps the point it has when
// none is found.
void BlockCache::settle(Answer& answer, std::string_view text, bool kept) const {
    Settled& settled = answer.settled;
    const TopBlock* last = answer.blocks.empty() ? nullptr : &answer.blocks.back().block;
    if (paragraphs_ == Paragraphs::ParsedWhole || last == nullptr || !last->is_paragraph ||
        !last->display || last->display->kind != DisplayBlock::Text) {
        settled = {};
        return;
    }
    if (!kept || settled.paragraph != last->start) {
        // Looked for in the same paragraph a little earlier: not again until it has grown.
        const std::size_t tried_at = settled.paragraph == last->start ? settled.tried_at : 0;
        settled = {};
        settled.paragraph = last->start;
        settled.tried_at = tried_at;
    }
    const std::size_t from = settled.at > 0 ? settled.at : last->start;
    const std::size_t step = settled.at > 0 ? kSettleStep : kSettledFrom;
    if (last->end < from + step || last->end < settled.tried_at + step)
        return;
    settled.tried_at = last->end;
    // Only after the paragraph's last line break: the text after the point holds none.
    const std::size_t line_break = text.find_last_of("\r\n", last->end - 1);
    const std::size_t points_from =
        line_break == std::string_view::npos ? from : std::max(from, line_break + 1);
    for (const std::size_t point : settle_points(text, points_from, last->end)) {
        const BlockTexts part = block_texts(text.substr(from, point - from));
        const std::string_view body = styled_body(part.styled);
        if (!markdown::settled(body))
            continue;
        settled.styled_body += body;
        settled.plain += part.plain;
        settled.at = point;
        return;
    }
}

DisplayBlocks BlockCache::blocks(std::string_view text) {
    ++clock_;
    if (Answer* going_on = paragraph_match(text)) {
        going_on->used = clock_;
        return go_on_paragraph(*going_on, text);
    }
    Match match = best_match(text, true);
    std::vector<TopBlock> rest;
    if (match.answer != nullptr)
        rest = parse_rest(match, text);
    const bool led = match.answer != nullptr && match.lead.end > match.lead.start;
    if (led && !lead_held(match, rest)) {
        // The lead reads differently on its own (a table's paragraph line indented as code,
        // say): go on without it.
        restore_rest(match);
        match = best_match(text, false);
        rest = match.answer != nullptr ? parse_rest(match, text) : std::vector<TopBlock>{};
    } else if (led && !match.lead.is_code) {
        // Parsed after its lead the table stands alone; it still ended the paragraph before it.
        rest.front().split_from_paragraph = old_rest_.front().split_from_paragraph;
    }
    if (match.answer == nullptr) {
        Answer& fresh = least_recently_used();
        parse_all(fresh, text, nullptr);
        fresh.used = clock_;
        settle(fresh, text, false);
        return fresh.shown;
    }
    Answer& answer = *match.answer;
    answer.used = clock_;
    const std::size_t reuse_to = match.reuse_to;
    const auto first = answer.blocks.begin() + static_cast<std::ptrdiff_t>(match.first_parsed);
    std::vector<TopBlock>& old_rest = old_rest_;

    const std::size_t kept_bracket_headings =
        answer.bracket_headings - count_bracket_headings(old_rest, top_of);
    const std::size_t all_bracket_headings =
        kept_bracket_headings + count_bracket_headings(rest, top_of);

    // Headings may name link references defined anywhere: the kept ones were read with the old
    // text's definitions, the new ones without those before the rest.
    if ((kept_bracket_headings > 0 && (may_define(answer.text) || may_define(text))) ||
        (all_bracket_headings > kept_bracket_headings && may_define(text))) {
        restore_rest(match);
        Answer previous = std::move(answer);
        parse_all(answer, text, &previous);
        answer.used = clock_;
        settle(answer, text, false);
        return answer.shown;
    }

    answer.shown = answer.shown.first(first->shown_before);
    answer.blocks.erase(first, answer.blocks.end());
    answer.bracket_headings = kept_bracket_headings;
    append(answer, std::move(rest));

    const std::size_t old_size = answer.text.size();
    if (text.size() >= old_size && std::memcmp(answer.text.data() + reuse_to,
                                               text.data() + reuse_to, old_size - reuse_to) == 0) {
        answer.text.append(text.substr(old_size));
    } else {
        answer.text.resize(reuse_to);
        answer.text.append(text.substr(reuse_to));
    }
    settle(answer, text, false);
    return answer.shown;
}

std::size_t BlockCache::parsed_size(std::string_view text) {
    if (const Answer* going_on = paragraph_match(text))
        return text.size() - going_on->settled.at;
    const Match match = best_match(text, true);
    if (match.answer == nullptr)
        return text.size();
    // A kept heading that may name a link reference defined anywhere sends it all to parse_all.
    if (match.answer->bracket_headings > 0 && (may_define(text) || may_define(match.answer->text)))
        return text.size();
    return text.size() - match.reuse_to;
}

bool BlockCache::goes_on(std::string_view text) const {
    return std::any_of(answers_.begin(), answers_.end(), [&](const Answer& answer) {
        return !answer.text.empty() && text.size() > answer.text.size() &&
               text.starts_with(answer.text);
    });
}

DisplayBlocks fresh_markdown_blocks(std::string_view text) {
    DisplayBlocks out;
    for (TopBlock& block : top_blocks(text, 0)) {
        if (block.display)
            out.push_back(std::move(block.display));
    }
    return out;
}

DisplayBlocks markdown_blocks(std::string_view text) {
    thread_local BlockCache cache;
    return cache.blocks(text);
}

}  // namespace orilo::markdown
