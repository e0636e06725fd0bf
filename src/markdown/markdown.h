#pragma once

// An assistant answer's Markdown as display blocks, and the texts shown for them.
//
// Styled text is a small rich-text subset for a Qt Quick `Text` in rich-text mode. It is built
// by us, never taken from the answer: every text is escaped, raw HTML is shown as text, images
// are shown as their text, and only web and mail addresses become links (`<a href="...">`, the
// address kept exactly as the answer wrote it). Bare web addresses in running text are linked
// where they stand, so the styled text shows the very characters of the plain text; a link
// whose text names a web address on another host shows its target after the text, as
// "text (target)". Emphasis is <i>, strong <b>, strikethrough <s> and code spans <code>. Lines
// break only at <br>, exactly where the plain text has "\n", and white space is kept (pre-wrap), so
// the plain text can measure the styled text's height.
//
// Link colour: Qt ignores `linkColor` for rich text, so a non-empty styled text starts with a
// style element whose colour is the placeholder kLinkColorPlaceholder:
//     <style>a{color:@link@;text-decoration:none}</style><p style="...">...</p>
// The screen replaces that first occurrence with its current colour in a binding, so a change of
// the dark flag recolours the links at once:
//     text: block.styled.replace("@link@", Theme.accent)
// JavaScript's replace with a string pattern replaces only the first occurrence, which is always
// this one: everything after it is escaped text or our own tags. Links are not underlined by
// the text itself (the toolkit's software renderer misplaces those underlines); the screen
// draws their underlines.

#include <string>
#include <string_view>
#include <vector>

#include "markdown/display_blocks.h"

namespace orilo::markdown {

inline constexpr std::string_view kLinkColorPlaceholder = "@link@";

// One block per top-level Markdown block, in document order. Repeated calls with a growing text
// reuse the work done for the unchanged blocks before the last one (see block_cache.h); the
// result is always what a fresh conversion gives.
DisplayBlocks markdown_blocks(std::string_view text);

// The lines of a block quote's source with one quote marker (and one blank after it) removed.
std::vector<std::string> quote_lines(std::string_view source);

// Bare web addresses outside code spans as Markdown links; everything else unchanged.
std::string linkify(std::string_view text);

// The text without Markdown syntax: list markers, one line per paragraph and hard break.
std::string markdown_plain_text(std::string_view text);

// The text as escaped rich text (see above), its bare web addresses linked as linkify would.
std::string styled_text(std::string_view text);

}  // namespace orilo::markdown
