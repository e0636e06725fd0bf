#pragma once

// The end of a long answer, converted on its own before the rest: the list that shows the
// answer opens at its end, and the part before it stands there as one block of a guessed
// height until the whole answer is converted.

#include <cstddef>
#include <string>
#include <string_view>

#include "markdown/display_blocks.h"

namespace orilo::markdown {

// Where the end of text starts that is at most `most` bytes long and reads on its own as the
// whole text reads there: at the first line in it that starts a top-level block after a blank
// line, outside code. Failing that, inside a code block, at a line of the code (its fence goes
// first, in `lead`); inside running text, at a line, else after a word ending a sentence or
// clause, else after any word.
struct EndCut {
    std::size_t from = 0;
    std::string lead;
};
EndCut end_cut(std::string_view text, std::size_t most);

// The blocks of text from the cut on, after one block of kind Pending that stands for the
// text before it.
DisplayBlocks end_blocks(std::string_view text, const EndCut& cut);

// A block of kind Pending standing for text not converted yet, `size` bytes in `lines` lines.
DisplayBlock pending_block(std::size_t size, std::size_t lines);

// How many blocks at the end of a are the same as those at the end of b.
std::size_t same_end(const DisplayBlocks& a, const DisplayBlocks& b);

// The last `shown` blocks of whole, after a Pending block that stands for the others, sized in
// proportion to `pending`, which stood for all but the last `shown_before` of them.
DisplayBlocks whole_end(const DisplayBlocks& whole, std::size_t shown, const DisplayBlock& pending,
                        std::size_t shown_before);

}  // namespace orilo::markdown
