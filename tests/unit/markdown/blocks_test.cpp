/*
 * Checks what Markdown source becomes on two levels: display blocks with their kind, language and
 * texts, and top-level blocks as byte ranges of the source. The display cases convert a text fresh
 * and then again through markdown_blocks, which must give an equal result. Where a block carries
 * styled markup, a small reader reduces it to its visible characters, so that it can be held
 * against the plain text. The last test covers taking the markers off the lines of a quote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markdown/block_cache.h"
#include "markdown/markdown.h"
#include "markdown/top_blocks.h"
#include "print.h"

namespace orilo::markdown {
namespace {

struct Expected {
    int kind;
    std::string language;
    std::string text;
};

struct BlocksCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique there and hold only letters, digits or underscores.
    std::string name;
    std::string markdown;
    // In source order and complete: the number of blocks is compared too, so an empty list states
    // that the text gives none.
    std::vector<Expected> blocks;
};

class MarkdownBlocks : public ::testing::TestWithParam<BlocksCase> {};

// The characters a styled text shows: its tags left out, its entities and line breaks read.
std::string shown_text(std::string_view styled) {
    std::string out;
    // Each branch moves i past what it has read. The order matters: "<style>" and "<br>" also
    // begin with "<", so after the general tag branch the style rules would end up in the result
    // and the line breaks would be lost. The markup must be well formed, with each tag closed and
    // each entity ended by a semicolon.
    for (std::size_t i = 0; i < styled.size();) {
        if (styled.substr(i).starts_with("<style>")) {
            // The 8 is the length of "</style>", so the rules between the two tags are skipped
            // along with them.
            i = styled.find("</style>", i) + 8;
        } else if (styled.substr(i).starts_with("<br>")) {
            out += '\n';
            i += 4;
        } else if (styled[i] == '<') {
            i = styled.find('>', i) + 1;
        } else if (styled[i] == '&') {
            // One past the semicolon, so the entity is compared with it included. In "a&lt;b" i is
            // 1 and end is 5, which gives "&lt;" and then goes on at "b".
            const std::size_t end = styled.find(';', i) + 1;
            const std::string_view entity = styled.substr(i, end - i);
            // Whatever is not one of the three named entities reads as a double quote, so a new
            // entity in the styled text needs a branch here.
            out += entity == "&amp;" ? "&" : entity == "&lt;" ? "<" : entity == "&gt;" ? ">" : "\"";
            i = end;
        } else {
            out += styled[i++];
        }
    }
    return out;
}

TEST_P(MarkdownBlocks, GivesKindsLanguagesAndTexts) {
    const BlocksCase& c = GetParam();
    const DisplayBlocks blocks = fresh_markdown_blocks(c.markdown);
    // Stops the test on a mismatch, since the loop indexes the expected blocks by the position of
    // the actual ones.
    ASSERT_EQ(blocks.size(), c.blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i].kind, c.blocks[i].kind);
        EXPECT_EQ(blocks[i].language, c.blocks[i].language);
        EXPECT_EQ(blocks[i].text, c.blocks[i].text);
        const bool styled =
            blocks[i].kind == DisplayBlock::Text || blocks[i].kind == DisplayBlock::Quote;
        // Holds in both directions: text and quotes must have styled markup, and code and headings
        // must have none.
        EXPECT_EQ(blocks[i].styled.empty(), !styled);
        if (styled) {
            EXPECT_EQ(shown_text(blocks[i].styled), blocks[i].text);
        }
    }
    // The cache behind this call may still hold texts of earlier cases, which must not show in the
    // result.
    EXPECT_EQ(markdown_blocks(c.markdown), blocks);
}

constexpr int kText = DisplayBlock::Text;
constexpr int kCode = DisplayBlock::Code;
constexpr int kHeading = DisplayBlock::Heading;
constexpr int kQuote = DisplayBlock::Quote;

// A line break inside a paragraph reads as a space, and list items stay on lines of their own
// behind a bullet. Fences and the blank lines before a closing fence are dropped from code. A
// table starts at its header row even without a blank line before it: of "intro", "more", "| a | b
// |" and the delimiter row, the first two become the text "intro more" and the rest is code.
// Inside a quote or list, a heading or table gives no block of its own but adds its text to the
// outer one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkdownBlocks,
    ::testing::Values(
        BlocksCase{"Empty", "", {}}, BlocksCase{"OnlyBlankLines", "\n  \n\t\n", {}},
        BlocksCase{"TwoParagraphs",
                   "one\ntwo\n\nthree  \n",
                   {{kText, "", "one two"}, {kText, "", "three"}}},
        BlocksCase{"ParagraphListParagraph",
                   "intro\n\n- a\n- b\n\nend",
                   {{kText, "", "intro"}, {kText, "", "\u2022 a\n\u2022 b"}, {kText, "", "end"}}},
        BlocksCase{"FenceLanguageIsFirstWord",
                   "```Rust  ignore extra\nfn main() {}\n\n\n```\n",
                   {{kCode, "Rust", "fn main() {}"}}},
        BlocksCase{"FenceWithoutInfo", "~~~\nx\n~~~", {{kCode, "", "x"}}},
        BlocksCase{"UnclosedFenceRunsToTheEnd",
                   "text\n\n```py\na = 1\n\nb = 2\n",
                   {{kText, "", "text"}, {kCode, "py", "a = 1\n\nb = 2"}}},
        BlocksCase{
            "IndentedCodeHasNoLanguage", "    let x;\n\tlet y;\n", {{kCode, "", "let x;\nlet y;"}}},
        BlocksCase{"TableIsCode",
                   "| a | b |\n|---|:-:|\n| 1 | 2 |\n",
                   {{kCode, "", "| a | b |\n|---|:-:|\n| 1 | 2 |"}}},
        BlocksCase{"TableAfterParagraphLines",
                   "intro\nmore\n| a | b |\n|---|---|\n| 1 | 2 |\n\nafter",
                   {{kText, "", "intro more"},
                    {kCode, "", "| a | b |\n|---|---|\n| 1 | 2 |"},
                    {kText, "", "after"}}},
        BlocksCase{"TableWithoutBodyAfterParagraph",
                   "intro\n| a |\n| - |",
                   {{kText, "", "intro"}, {kCode, "", "| a |\n| - |"}}},
        BlocksCase{"HeadingWordsAndRawHtml",
                   "## Use *the* `tool` <b>now</b> [here](http://x.io) <!-- x -->\n",
                   {{kHeading, "", "Use the tool <b>now</b> here <!-- x -->"}}},
        BlocksCase{"EmptyHeading", "#\n", {{kHeading, "", ""}}},
        BlocksCase{"SetextHeadingsRunTogether",
                   "First\nline\n===\n\nSecond\n---",
                   {{kHeading, "", "Firstline"}, {kHeading, "", "Second"}}},
        BlocksCase{"HeadingInListIsPartOfIt",
                   "- # Title\n  text\n- ```\n  code\n  ```\n",
                   {{kText, "", "\u2022 Title\ntext\n\u2022 code"}}},
        BlocksCase{"QuoteWithNestedQuote",
                   "> first\n> second\n>\n> > inner\n",
                   {{kQuote, "", "first second\ninner"}}},
        BlocksCase{"HeadingAndTableInQuoteArePartOfIt",
                   "> # Title\n> | a |\n> |---|\n",
                   {{kQuote, "", "Title\n| a | |---|"}}},
        BlocksCase{"ThematicBreakAndDefinitionGiveNoBlock",
                   "a\n\n***\n\n[ref]: http://example.com\n\nb [x][ref]",
                   {{kText, "", "a"}, {kText, "", "b [x][ref]"}}},
        BlocksCase{"HtmlBlockIsRunningText",
                   "<div>\n<img src=\"http://example.com/a.png\">\n</div>\n",
                   {{kText, "", "<div>\n<img src=\"http://example.com/a.png\">\n</div>"}}},
        // HTML blocks that end on the line of their end condition keep that line.
        BlocksCase{"ScriptAndStyleLines",
                   "<script>alert(1)</script>\n<style>p{}</style> after\nnext",
                   {{kText, "", "<script>alert(1)</script>"},
                    {kText, "", "<style>p{}</style> after"},
                    {kText, "", "next"}}},
        BlocksCase{"CommentsBetweenParagraphs",
                   "a\n<!-- one -->\nb\n\n<!--\r\ntwo\r\n\r\n-->\r\n\n<pre>\nx\n</pre>",
                   {{kText, "", "a"},
                    {kText, "", "<!-- one -->"},
                    {kText, "", "b"},
                    {kText, "", "<!--\ntwo\n\n-->"},
                    {kText, "", "<pre>\nx\n</pre>"}}},
        BlocksCase{"DeclarationInstructionAndCdata",
                   "<!DOCTYPE html>\n<?php x ?>\n<![CDATA[y]]>",
                   {{kText, "", "<!DOCTYPE html>"},
                    {kText, "", "<?php x ?>"},
                    {kText, "", "<![CDATA[y]]>"}}},
        BlocksCase{"CarriageReturnLineFeeds",
                   "one\r\ntwo\r\n\r\n```sh\r\nls\r\n```\r\n\r\n# H\r\n",
                   {{kText, "", "one two"}, {kCode, "sh", "ls"}, {kHeading, "", "H"}}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(MarkdownBlocks, HeadingsHaveTheirLevelAndListsAreMarked) {
    const std::string markdown =
        "# one\n\n### three\n\nSix\n---\n\n- a\n- b\n\n"
        "2. c\n\nplain\n\n> - quoted\n\n```\n- code\n```\n";
    struct Shape {
        int kind;
        int level;
        bool is_list;
    };
    // The level is 0 for whatever is not a heading, and the underlined "Six" has level 2. Going
    // from "-" to "2." starts a second list, hence two list blocks in a row. Only a list at the
    // top level counts: the one in the quote and the dash in the code leave is_list false.
    const std::vector<Shape> expected = {
        {kHeading, 1, false}, {kHeading, 3, false}, {kHeading, 2, false}, {kText, 0, true},
        {kText, 0, true},     {kText, 0, false},    {kQuote, 0, false},   {kCode, 0, false},
    };
    // Fresh, and again from blocks converted before.
    for (const DisplayBlocks& blocks :
         {fresh_markdown_blocks(markdown), markdown_blocks(markdown)}) {
        ASSERT_EQ(blocks.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(blocks[i].text);
            EXPECT_EQ(blocks[i].kind, expected[i].kind);
            EXPECT_EQ(blocks[i].level, expected[i].level);
            EXPECT_EQ(blocks[i].is_list, expected[i].is_list);
        }
    }
}

TEST(MarkdownBlocks, HeadingResolvesReferenceDefinedAnywhere) {
    // The definition comes after its use and differs in case, yet the heading must find it. The
    // definition itself gives no block, so one block remains.
    const auto blocks = fresh_markdown_blocks("# [Guide]\n\n[guide]: http://example.com\n");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].text, "Guide");
}

// Source ranges: the text from the block's first character to its last, trailing white
// space removed, with offsets in bytes of the original text.
struct RangeCase {
    std::string name;
    std::string markdown;
    // The exact source substrings in order, indentation of later lines and inner line endings
    // included.
    std::vector<std::string> sources;
};

class SourceRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SourceRanges, AreByteRangesOfTheText) {
    const RangeCase& c = GetParam();
    const std::vector<TopBlock> blocks = top_blocks(c.markdown, 0);
    ASSERT_EQ(blocks.size(), c.sources.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        // substr cuts a length that runs past the end of the text, so without this check an end
        // that is too large could go unnoticed.
        ASSERT_LE(blocks[i].end, c.markdown.size());
        // The end is exclusive and both offsets count bytes: after a byte order mark of three
        // bytes, "hello" runs from 3 to 8.
        EXPECT_EQ(c.markdown.substr(blocks[i].start, blocks[i].end - blocks[i].start),
                  c.sources[i]);
        EXPECT_LE(blocks[i].line_start, blocks[i].start);
    }
}

// White space is trimmed beyond ASCII, as the ideographic space after "- b" shows, but a NUL byte
// is kept as content. The NUL case passes explicit lengths because a string built from a plain
// literal would stop at the first NUL. Unlike the display blocks, a thematic break does appear
// here, with its own range.
INSTANTIATE_TEST_SUITE_P(
    Cases, SourceRanges,
    ::testing::Values(
        RangeCase{"TrailingWhiteSpaceTrimmed",
                  "  para  \t\n\n- a\n- b\u3000\n\n\n",
                  {"para", "- a\n- b"}},
        RangeCase{"IndentationOfLaterLinesStays",
                  "- a\n\n  b\n\n> q\n   > r\n",
                  {"- a\n\n  b", "> q\n   > r"}},
        RangeCase{"CarriageReturns", "a\r\nb\r\n\r\nc\rd\r\re", {"a\r\nb", "c\rd", "e"}},
        RangeCase{"Tabs", "\t\tcode\n\npara\tx\t\n\n \t- item\t\n", {"code", "para\tx", "- item"}},
        RangeCase{"BlocksEndingOnBlankLines",
                  "```\nx\n\n\n```\n\n    y\n\n\nz",
                  {"```\nx\n\n\n```", "y", "z"}},
        RangeCase{"MultiByteText",
                  "\u00e9t\u00e9 \u2192 ok\n\n## \u00fcber\n",
                  {"\u00e9t\u00e9 \u2192 ok", "## \u00fcber"}},
        RangeCase{"NulCountsAsOneByte",
                  std::string("a\0b\0c\n\nd\0", 9),
                  {std::string("a\0b\0c", 5), std::string("d\0", 2)}},
        RangeCase{"ByteOrderMarkAtStart", "\xEF\xBB\xBFhello\n\nworld", {"hello", "world"}},
        RangeCase{"TableAfterParagraph",
                  "intro\n  | a |\n  |---|\nrow\n\nx",
                  {"intro", "| a |\n  |---|\nrow", "x"}},
        RangeCase{"ThematicBreakKeepsItsRange", "a\n\n---\n", {"a", "---"}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(QuoteLines, RemoveOneMarkerAndOneBlank) {
    // An empty text has no lines at all, and in the next check the final line ending does not add
    // an empty one.
    EXPECT_EQ(quote_lines(""), std::vector<std::string>{});
    EXPECT_EQ(quote_lines("> a\n"), std::vector<std::string>{"a"});
    // Indentation before the marker goes with it, but only one blank after it does, so ">  c"
    // keeps a space. A nested marker stays, a lazy line is unchanged and a bare ">" gives an empty
    // line. The parentheses around the expected vector keep the macro from splitting it at its
    // commas.
    EXPECT_EQ(quote_lines("> a\r\n  >b\n>  c\n> > d\nlazy\n>"),
              (std::vector<std::string>{"a", "b", " c", "> d", "lazy", ""}));
}

}  // namespace
}  // namespace orilo::markdown
