#pragma once

// Converting a growing answer without converting all of it again on every update.
//
// An answer streams in as ever longer texts. The line on which a top-level block starts closes
// every block before it, so once that line is complete, the blocks before it cannot change when
// text is added after it: when the text up to the end of that line is unchanged, those blocks
// are kept and only the rest is parsed again, on its own. (A table whose header row ended a
// paragraph was made a block by the line after its header, so it never serves as that line.)
// A long table at the end goes on from its last row: its header and delimiter rows, which
// decide how a row is read, are parsed again in front of that row, and the rows before it are
// kept. When those two rows read differently on their own (a paragraph's lazy line that
// would be indented code, say), the table is parsed whole.
// Running-text and quote blocks of the rest are looked up among the old ones by their source,
// so a block whose text did not change is not converted again. The result is always the same
// as a fresh conversion:
// - a link reference definition may change the text of a heading anywhere in the answer, so
//   when a heading that could name one and a possible definition ("]:", in the new text or, for
//   a kept heading, in the old one) are both present, the whole text is parsed again;
// - a byte order mark counts only at the very start of a text, so a rest that starts with one
//   is not parsed on its own.
// A long paragraph at the end goes on from a settled point in its last line: a point inside a
// word of letters and digits with blanks around it, where the part of the paragraph before it,
// converted on its own, left nothing unpaired that a later character could pair with. While the
// text up to that point is unchanged and no line break follows it, only the text after it is
// converted again, and the point moves on as the paragraph grows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "markdown/display_blocks.h"
#include "markdown/top_blocks.h"

namespace orilo::markdown {

class BlockCache {
  public:
    // Whether a long paragraph at the end goes on from a settled point, for texts that grow by
    // small pieces; a text that grows by large prefixes gains nothing from it.
    enum class Paragraphs : std::uint8_t { GoOn, ParsedWhole };

    // Keeps the state of this many answers, so answers updated in turn do not evict each other.
    explicit BlockCache(std::size_t answers = 4, Paragraphs paragraphs = Paragraphs::GoOn);

    DisplayBlocks blocks(std::string_view text);
    // About how many bytes blocks(text) would parse: the whole text when none of it is kept.
    std::size_t parsed_size(std::string_view text);
    // Whether text goes on from the text of an answer kept here.
    bool goes_on(std::string_view text) const;

  private:
    struct Kept {
        TopBlock block;
        std::size_t shown_before = 0;  // display blocks before this one
    };
    // The settled point of a long paragraph at the end, and its texts up to there.
    struct Settled {
        std::size_t at = 0;  // 0: none
        std::string styled_body;
        std::string plain;
        std::size_t paragraph = 0;  // where the paragraph starts
        std::size_t tried_at = 0;   // where it ended when a point was last looked for
    };
    struct Answer {
        std::string text;
        std::vector<Kept> blocks;
        DisplayBlocks shown;
        std::size_t bracket_headings = 0;
        std::uint64_t used = 0;
        Settled settled;
    };
    struct Match {
        Answer* answer = nullptr;
        std::size_t first_parsed = 0;  // index of the first block parsed again
        std::size_t reuse_to = 0;      // where the text is parsed again: that block's line
        Lead lead;                     // a table's first two rows or a fence, parsed first
    };

    Answer* paragraph_match(std::string_view text);
    DisplayBlocks go_on_paragraph(Answer& answer, std::string_view text) const;
    void settle(Answer& answer, std::string_view text, bool kept) const;
    Match best_match(std::string_view text, bool with_lead);
    static Match table_match(Answer& answer, std::string_view text);
    static Match code_match(Answer& answer, std::string_view text);
    static bool lead_held(const Match& match, const std::vector<TopBlock>& rest);
    std::vector<TopBlock> parse_rest(const Match& match, std::string_view text);
    void restore_rest(const Match& match);
    Answer& least_recently_used();
    static void parse_all(Answer& answer, std::string_view text, const Answer* previous);
    static void append(Answer& answer, std::vector<TopBlock> blocks);

    std::vector<Answer> answers_;
    Paragraphs paragraphs_;
    std::vector<TopBlock> old_rest_;
    std::uint64_t clock_ = 0;
};

// The conversion without any cache.
DisplayBlocks fresh_markdown_blocks(std::string_view text);

}  // namespace orilo::markdown
