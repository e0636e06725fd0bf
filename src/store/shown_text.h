#pragma once

// How agent-supplied text is shown where the user decides on it (a command, a path, a tool's
// name): every character that acts without being seen (direction controls, zero-width and
// other format characters, controls, bytes that are not UTF-8) and every long run of blanks
// is shown as a mark, so that the text read is the text approved. Only the shown form
// changes; the text itself is sent and stored as it came.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orilo::text {

struct ShownPiece {
    std::string text;
    // The piece stands for characters that are not shown as themselves.
    bool mark = false;
    friend bool operator==(const ShownPiece&, const ShownPiece&) = default;
};

enum class LineBreaks : std::uint8_t {
    // For a text shown on one line: a line feed is marked like any other control.
    Marked,
    // A line feed, with a carriage return right before it, stays a line break.
    Kept,
};

// Runs of blanks at least this long are shown by their count; indentation, a run at the
// start of a line, only from the second length on.
inline constexpr std::size_t kMarkedBlankRun = 16;
inline constexpr std::size_t kMarkedIndent = 64;

// Whether the character is one that acts unseen or looks like a blank without being one:
// controls, format characters (direction controls, zero-width characters, ...), separators
// other than the space, invisible fillers and variation selectors, private-use characters
// and noncharacters.
bool acts_unseen(char32_t c);

// The shown form: plain pieces, each as long as it can be, and marks. A character that acts
// unseen reads ⟨U+202E⟩, a byte that is not UTF-8 ⟨0xFF⟩, a long run of spaces ⟨␣×1200⟩
// and one of tabs ⟨⇥×3⟩; a shorter run of blanks stays as it is.
std::vector<ShownPiece> shown_pieces(std::string_view text, LineBreaks breaks = LineBreaks::Marked);

// The shown form as one text, marks included: what a screen reader reads.
std::string shown_plain(std::string_view text, LineBreaks breaks = LineBreaks::Marked);

// The shown form in Qt Quick's styled-text markup: every character escaped, blanks and line
// breaks kept as they are, each mark inside <font color="@mark@"> for the screen to colour.
// Empty when the text needs no mark, so the screen can show it as plain text.
inline constexpr std::string_view kMarkColorPlaceholder = "@mark@";
std::string shown_styled(std::string_view text, LineBreaks breaks = LineBreaks::Marked);

// Text the client wrote (its standard error, an error message) made fit for a notice or a
// status line: terminal escape sequences and control characters are dropped, except line
// feeds; a tab becomes a blank and bytes that are not UTF-8 become U+FFFD. Characters that
// act unseen are kept for the screen to mark.
std::string client_text(std::string_view bytes);

}  // namespace orilo::text
