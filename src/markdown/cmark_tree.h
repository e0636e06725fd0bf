#pragma once

// Parsing with cmark-gfm, and the byte offsets of its source positions.

#include <cmark-gfm.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "markdown/parse_arena.h"

namespace orilo::markdown {

enum class Tables : bool { Off, On };

// A parsed document, alive as long as this object; its memory comes from the parse arena.
// Strikethrough is always on; footnotes, task lists and the other extensions are off.
class Document {
  public:
    Document(std::string_view text, Tables tables);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    cmark_node* get() const { return root_; }

  private:
    ArenaScope scope_;
    cmark_node* root_;
};

bool is_table(cmark_node* node);
bool is_strikethrough(cmark_node* node);

// Turns cmark's 1-based lines and byte columns into byte offsets of the parsed text. Lines end
// at "\n", "\r\n" or "\r", as the parser splits them; a NUL counts as the three bytes of the
// U+FFFD that the parser puts in its place.
class LineIndex {
  public:
    explicit LineIndex(std::string_view text);

    std::size_t line_count() const { return starts_.size(); }
    // Offset of the first byte of a line; the text's size for lines after the last.
    std::size_t line_start(int line) const;
    // Offset of the byte at a 1-based column (column 0: the line's start).
    std::size_t column_offset(int line, int column) const;
    // Offset just after the byte at a 1-based inclusive column.
    std::size_t column_end(int line, int column) const { return column_offset(line, column + 1); }
    // Offset of the end of a line's content, before its line ending.
    std::size_t line_content_end(int line) const;

  private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
    bool has_nul_ = false;
};

}  // namespace orilo::markdown
