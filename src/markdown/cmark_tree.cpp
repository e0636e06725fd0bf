/*
 * Parses Markdown with cmark-gfm into a node tree and turns the line and column numbers cmark
 * reports back into byte offsets in the source text. The extensions are looked up once per process
 * and attached to each parser before it is fed. The offsets come from a table of line starts built
 * in one pass, which the lookups then share.
 */
#include "markdown/cmark_tree.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orilo::markdown {
namespace {

struct Extensions {
    cmark_syntax_extension* table;
    cmark_syntax_extension* strikethrough;
};

const Extensions& extensions() {
    // Registration has to come first, since the lookup by name finds only registered extensions.
    // The static runs this once, even with several threads.
    static const Extensions found = [] {
        cmark_gfm_core_extensions_ensure_registered();
        Extensions e{cmark_find_syntax_extension("table"),
                     cmark_find_syntax_extension("strikethrough")};
        if (e.table == nullptr || e.strikethrough == nullptr) {
            std::fprintf(stderr, "orilo: cmark-gfm has no table or strikethrough extension\n");
            std::abort();
        }
        return e;
    }();
    return found;
}

}  // namespace

// The parser and the nodes are never freed one by one: the scope gives their memory back.
Document::Document(std::string_view text, Tables tables) : scope_() {
    const Extensions& ext = extensions();
    cmark_parser* parser = cmark_parser_new_with_mem(CMARK_OPT_DEFAULT, ArenaScope::allocator());
    // Without the table extension, rows with pipes stay ordinary paragraph text.
    if (tables == Tables::On)
        cmark_parser_attach_syntax_extension(parser, ext.table);
    cmark_parser_attach_syntax_extension(parser, ext.strikethrough);
    cmark_parser_feed(parser, text.data(), text.size());
    root_ = cmark_parser_finish(parser);
}

bool is_table(cmark_node* node) {
    // Extension node types get their numbers at registration, so the name is compared instead of a
    // constant.
    return std::strcmp(cmark_node_get_type_string(node), "table") == 0;
}

bool is_strikethrough(cmark_node* node) {
    return std::strcmp(cmark_node_get_type_string(node), "strikethrough") == 0;
}

LineIndex::LineIndex(std::string_view text) : text_(text) {
    starts_.push_back(0);
    const char* data = text.data();
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            starts_.push_back(i + 1);
        } else if (c == '\r') {
            // "\r\n" is one line ending: "a\r\nb" gives the starts 0 and 3.
            if (i + 1 < size && data[i + 1] == '\n')
                ++i;
            starts_.push_back(i + 1);
        } else if (c == '\0') {
            has_nul_ = true;
        }
    }
}

std::size_t LineIndex::line_start(int line) const {
    if (line < 1)
        return 0;
    const auto index = static_cast<std::size_t>(line - 1);
    // A line past the last one maps to the end of the text.
    return index < starts_.size() ? starts_[index] : text_.size();
}

std::size_t LineIndex::line_content_end(int line) const {
    const auto index = static_cast<std::size_t>(line < 1 ? 0 : line - 1);
    if (index >= starts_.size())
        return text_.size();
    std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
    // The bound keeps an empty line from ending before its start; for "ab\r\n" the end goes from 4
    // to 2.
    if (end > starts_[index] && text_[end - 1] == '\n')
        --end;
    if (end > starts_[index] && text_[end - 1] == '\r')
        --end;
    return end;
}

std::size_t LineIndex::column_offset(int line, int column) const {
    const std::size_t start = line_start(line);
    if (column <= 1)
        return start;
    const auto wanted = static_cast<std::size_t>(column - 1);
    if (!has_nul_)
        return std::min(start + wanted, text_.size());
    // Walk the line, counting each NUL as three bytes of the parser's text.
    std::size_t parsed = 0;
    std::size_t pos = start;
    // cmark replaces a NUL with U+FFFD, three bytes in UTF-8: in "a\0b", column 5 wants 4 parsed
    // bytes, reached at offset 2, the "b".
    while (parsed < wanted && pos < text_.size()) {
        parsed += text_[pos] == '\0' ? 3 : 1;
        ++pos;
    }
    return pos;
}

}  // namespace orilo::markdown
