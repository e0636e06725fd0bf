/*
 * Parses a tail of the text with cmark-gfm, optionally behind a few earlier lines spliced in
 * front, and turns the top-level nodes into blocks with source ranges and display data. The node
 * positions are collected first and mended where a table took over its paragraph's position, and
 * only then are blocks built from them. cmark-gfm's lines and columns become offsets in the parsed
 * text through a LineIndex, then offsets in the caller's text. Quotes and running text go through
 * the caller's lookup before they are converted; headings, code and tables are built here on each
 * call.
 */
#include "markdown/top_blocks.h"

#include <algorithm>
#include <cstring>

#include "markdown/cmark_tree.h"
#include "markdown/inline_text.h"
#include "markdown/markdown.h"
#include "markdown/white_space.h"

namespace orilo::markdown {
namespace {

// Lines and columns count from 1, and the end column is that of the last byte, not one past it. A
// start_line of 0 means that no position was reported.
struct Range {
    int start_line, start_column, end_line, end_column;
};

Range range_of(cmark_node* node) {
    return {cmark_node_get_start_line(node), cmark_node_get_start_column(node),
            cmark_node_get_end_line(node), cmark_node_get_end_column(node)};
}

// Compared by name because table nodes come from a cmark-gfm extension, not from the core node
// types.
bool is_type(cmark_node* node, const char* type) {
    return std::strcmp(cmark_node_get_type_string(node), type) == 0;
}

// When a table's header row follows other paragraph lines, cmark-gfm gives the table the
// paragraph's start and the paragraph no position at all. The header is the line before the
// delimiter row, which is the line before the first body row, or the table's last line.
void mend_table_positions(cmark_node* table, Range& para_range, Range& table_range,
                          const LineIndex& lines) {
    const Range reported = range_of(table);
    int delimiter_line = reported.end_line;
    if (cmark_node* header = cmark_node_first_child(table)) {
        if (cmark_node* row = cmark_node_next(header)) {
            if (is_type(row, "table_row") && cmark_node_get_start_line(row) > 0)
                delimiter_line = cmark_node_get_start_line(row) - 1;
        }
    }
    // The maximum leaves the paragraph at least its first line, so its range cannot turn upside
    // down.
    const int header_line = std::max(reported.start_line + 1, delimiter_line - 1);
    para_range.start_line = reported.start_line;
    para_range.start_column = reported.start_column;
    para_range.end_line = header_line - 1;
    // The line's content length doubles as the column of its last byte: "intro" gives 5.
    const std::size_t para_end = lines.line_content_end(header_line - 1);
    para_range.end_column = static_cast<int>(para_end - lines.line_start(header_line - 1));
    table_range = reported;
    table_range.start_line = header_line;
    table_range.start_column = 1;
}

// Joins the literals of the leaves below the heading, so "# A *b* `c`" gives "A b c". The text
// carries no markup and is not escaped.
std::string heading_text(cmark_node* heading) {
    std::string out;
    cmark_iter* iter = cmark_iter_new(heading);
    cmark_event_type event;
    while ((event = cmark_iter_next(iter)) != CMARK_EVENT_DONE) {
        cmark_node* node = cmark_iter_get_node(iter);
        // Containers are met twice, on entering and on leaving; only the entering event is of use
        // here.
        if (event != CMARK_EVENT_ENTER)
            continue;
        const cmark_node_type type = cmark_node_get_type(node);
        // Raw HTML is shown as the text it is.
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE || type == CMARK_NODE_HTML_INLINE)
            out += cmark_node_get_literal(node);
    }
    cmark_iter_free(iter);
    return out;
}

// Reduces a fence's info string to its language: "cpp title=x" gives "cpp". Stepping by single
// bytes is enough, since a UTF-8 continuation byte never matches as white space.
std::string first_word(std::string_view info) {
    info = trim_start(info);
    std::size_t end = 0;
    while (end < info.size() && white_space_at(info, end) == 0)
        ++end;
    return std::string(info.substr(0, end));
}

// The view points into the node's own memory, so it may be used only while the document lives.
std::string_view literal_of(cmark_node* node) {
    const char* literal = cmark_node_get_literal(node);
    return literal != nullptr ? std::string_view(literal) : std::string_view();
}

// Every line of a code block adds its text and one line feed to the code, whatever its line
// ending was, and the last line one as well.
std::size_t code_lines(std::string_view code) {
    return static_cast<std::size_t>(std::count(code.begin(), code.end(), '\n'));
}

// Where the last line of the code starts (the code ends with that line's line feed).
std::size_t last_code_line(std::string_view code) {
    // The search starts before the final line feed, which would otherwise be the one found. For
    // "a\nbb\n" it starts at 3, finds the line feed at 1 and returns 2. Shorter code has one line
    // at most, and size - 2 would wrap around.
    if (code.size() < 2)
        return 0;
    const std::size_t before = code.rfind('\n', code.size() - 2);
    return before == std::string_view::npos ? 0 : before + 1;
}

std::string joined_quote_lines(std::string_view source) {
    std::string out;
    // A flag rather than a test for empty output, so that an empty first line still gets its line
    // feed.
    bool first = true;
    for (const std::string& line : quote_lines(source)) {
        if (!first)
            out += '\n';
        out += line;
        first = false;
    }
    return out;
}

std::shared_ptr<const DisplayBlock> running_text(int kind, std::size_t start,
                                                 std::string_view source,
                                                 const ConvertedLookup& converted,
                                                 bool list = false) {
    // The lookup gets a quote's raw source, markers included; the markers are removed only when a
    // conversion is needed.
    if (converted) {
        if (auto done = converted(kind, start, source))
            return done;
    }
    BlockTexts texts =
        kind == DisplayBlock::Quote ? block_texts(joined_quote_lines(source)) : block_texts(source);
    DisplayBlock block{kind, {}, std::move(texts.styled), std::move(texts.plain)};
    block.is_list = list;
    return std::make_shared<const DisplayBlock>(std::move(block));
}

std::shared_ptr<const DisplayBlock> block_of(int kind, std::string language, std::string text) {
    return std::make_shared<const DisplayBlock>(
        DisplayBlock{kind, std::move(language), {}, std::move(text)});
}

}  // namespace

// base must not lie past the end of the text, or substr throws. A lead of size 0 counts as none.
std::vector<TopBlock> top_blocks(std::string_view text, std::size_t base,
                                 const ConvertedLookup& converted, Lead lead) {
    // The parsed text: the lead, when there is one, then text[base..].
    const std::size_t lead_size = lead.end - lead.start;
    // Declared outside the branch because parsed may view it until the function returns.
    std::string spliced;
    std::string_view parsed = text.substr(base);
    if (lead_size > 0) {
        spliced.reserve(lead_size + parsed.size());
        spliced.append(text.substr(lead.start, lead_size));
        spliced.append(parsed);
        parsed = spliced;
    }
    // With a lead of [10, 30) and base 100, offset 5 maps to 15 and offset 25 to 105. Offset 20,
    // just past the lead, maps to base and not to the lead's end.
    const auto offset_in_text = [&](std::size_t p) {
        return p < lead_size ? lead.start + p : base + (p - lead_size);
    };
    const Document doc(parsed, Tables::On);
    const LineIndex lines(parsed);

    std::vector<cmark_node*> nodes;
    for (cmark_node* n = cmark_node_first_child(doc.get()); n != nullptr; n = cmark_node_next(n))
        nodes.push_back(n);
    std::vector<Range> ranges;
    ranges.reserve(nodes.size());
    for (cmark_node* n : nodes)
        ranges.push_back(range_of(n));

    std::vector<bool> split(nodes.size(), false);
    // Runs before any block is built, because a paragraph's range is known only from the table
    // after it. The bound is written as i + 1 so that an empty document does not wrap around.
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        if (ranges[i].start_line == 0 && is_table(nodes[i + 1])) {
            mend_table_positions(nodes[i + 1], ranges[i], ranges[i + 1], lines);
            split[i + 1] = true;
        }
    }

    std::vector<TopBlock> blocks;
    blocks.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        cmark_node* node = nodes[i];
        const Range& r = ranges[i];
        TopBlock block;
        block.split_from_paragraph = split[i];
        block.is_table = is_table(node);
        block.is_paragraph = cmark_node_get_type(node) == CMARK_NODE_PARAGRAPH;
        if (r.start_line > 0) {
            std::size_t start = lines.column_offset(r.start_line, r.start_column);
            // The block starts at its first character, past the indentation of its line.
            const std::size_t content_end = lines.line_content_end(r.start_line);
            while (start < content_end && (parsed[start] == ' ' || parsed[start] == '\t'))
                ++start;
            // Without an end line the block is empty; the maximum keeps an end from falling before
            // the start just moved past the indentation.
            std::size_t end = r.end_line > 0
                                  ? std::max(start, lines.column_end(r.end_line, r.end_column))
                                  : start;
            if (cmark_node_get_type(node) == CMARK_NODE_HTML_BLOCK) {
                // cmark-gfm ends an HTML block that its end condition closed (a comment, a
                // script) on the line before the closing one; each of its lines is a line of
                // its literal.
                const int last = r.start_line + static_cast<int>(code_lines(literal_of(node))) - 1;
                end = std::max(start, lines.line_content_end(last));
            }
            block.line_start = offset_in_text(lines.line_start(r.start_line));
            block.start = offset_in_text(start);
            // A table that ends within the lead still holds the rows between lead and base.
            block.end = lead_size > 0 && end <= lead_size ? base : offset_in_text(end);
        } else {
            // No position reported: the block follows the one before it.
            block.start = blocks.empty() ? base : blocks.back().end;
            block.line_start = blocks.empty() ? base : blocks.back().line_start;
            block.end = block.start;
        }
        // Cut from the full text, not from the parsed one, so a table continued behind a lead gets
        // back the rows that were not parsed again.
        const std::string_view source = trim_end(text.substr(block.start, block.end - block.start));
        block.end = block.start + source.size();

        const cmark_node_type type = cmark_node_get_type(node);
        if (type == CMARK_NODE_HEADING) {
            DisplayBlock heading{DisplayBlock::Heading, {}, {}, heading_text(node)};
            heading.level = cmark_node_get_heading_level(node);
            block.display = std::make_shared<const DisplayBlock>(std::move(heading));
            // Looks at the source, since the brackets of a resolved link are gone from the
            // heading's text.
            block.heading_with_bracket = source.find('[') != std::string_view::npos;
        } else if (type == CMARK_NODE_BLOCK_QUOTE) {
            block.display = running_text(DisplayBlock::Quote, block.start, source, converted);
        } else if (type == CMARK_NODE_CODE_BLOCK) {
            int fence_length = 0, fence_offset = 0;
            char fence_char = 0;
            std::string language;
            const bool fenced =
                cmark_node_get_fenced(node, &fence_length, &fence_offset, &fence_char) != 0;
            if (fenced)
                language = first_word(cmark_node_get_fence_info(node));
            const std::string_view literal = literal_of(node);
            // Only a first block that starts on the lead's fence line goes on from the kept code;
            // later code blocks stand alone.
            const bool continued = i == 0 && lead.is_code && r.start_line == 1;
            std::string code;
            if (continued) {
                code.reserve(lead.code.size() + lead.code_line_feeds + literal.size());
                // Kept code "a" with 2 line feeds and a literal "b\n" give "a\n\nb\n".
                code.append(lead.code);
                code.append(lead.code_line_feeds, '\n');
            }
            code.append(literal);
            if (fenced && r.start_line > 0 && i + 1 == nodes.size()) {
                // Open when every line after the fence's is a line of the code.
                std::size_t last = lines.line_count();
                // A text that ends in a line feed has an empty last line in the index, which is no
                // line of the code.
                if (last > 1 && lines.line_start(static_cast<int>(last)) == parsed.size())
                    --last;
                const auto fence_line = static_cast<std::size_t>(r.start_line);
                // "```", "a", "b" has 3 lines and 2 line feeds in its literal, and 3 - 1 = 2, so
                // it is open. If the third line is a closing fence, the literal has only 1 and the
                // block is closed.
                if (last >= fence_line && code_lines(literal) == last - fence_line) {
                    TopBlock::OpenCode open;
                    const std::size_t after_fence = lines.line_start(r.start_line + 1);
                    // The fence's end stays in the lead: with a lead of [10, 14) and base 50,
                    // offset 4 must give 14, where offset_in_text would give 50.
                    open.fence_end = lead_size > 0 && after_fence <= lead_size
                                         ? lead.start + after_fence
                                         : offset_in_text(after_fence);
                    if (last > fence_line) {
                        open.tail_start = offset_in_text(lines.line_start(static_cast<int>(last)));
                        // Measured with the kept code in front and before the trailing line feeds
                        // are removed below, so that the offset fits the full code.
                        open.tail_code = last_code_line(code);
                    }
                    block.open_code = open;
                }
            }
            // Drops trailing blank lines of the code too, not just the last line's own line feed.
            while (!code.empty() && code.back() == '\n')
                code.pop_back();
            block.display = block_of(DisplayBlock::Code, std::move(language), std::move(code));
        } else if (block.is_table) {
            // A table is shown as its Markdown source, in a code block without a language.
            block.display = block_of(DisplayBlock::Code, {}, std::string(source));
        } else if (type != CMARK_NODE_THEMATIC_BREAK &&
                   (type == CMARK_NODE_HTML_BLOCK || !source.empty())) {
            // Lists, paragraphs and raw HTML end up here. A thematic break, or an empty block
            // other than HTML, matches no branch and keeps a null display.
            block.display = running_text(DisplayBlock::Text, block.start, source, converted,
                                         type == CMARK_NODE_LIST);
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// Takes off one level only: "> > a" gives "> a". A continuation line without a marker is kept but
// loses its indentation, and a final line feed adds no empty line.
std::vector<std::string> quote_lines(std::string_view source) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < source.size()) {
        std::size_t end = source.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? source.size() : end + 1;
        if (end == std::string_view::npos)
            end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        // A carriage return goes only as part of a line ending; on a last line without a line feed
        // it stays.
        if (end < source.size() && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trim_start(line);
        if (!line.empty() && line.front() == '>')
            line.remove_prefix(1);
        if (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        out.emplace_back(line);
        pos = next;
    }
    return out;
}

}  // namespace orilo::markdown
