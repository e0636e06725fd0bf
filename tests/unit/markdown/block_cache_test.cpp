#include "markdown/block_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "markdown/markdown.h"
#include "print.h"

namespace orilo::markdown {
namespace {

struct Fixture {
    std::string name;
    std::string text;
};

// Answers whose later lines change what earlier lines were, or that the cache must not
// reuse: each is streamed in chunks and compared with a fresh conversion at every cut.
const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all{
        {"Mixed",
         "# Plan f\u00fcr heute \u2192 \U0001F680\n\nFirst *step*: read http://example.com/a.\n"
         "Second line with `code` and **bold**.\n\n- one\n- two\n  1. nested \u65e5\u672c\n\n"
         "> quoted\n> > inner\n\n```cpp\nint main() {}\n```\n\n***\n\nDone.\n"},
        {"SetextUnderlineArrivesLater",
         "Intro para.\n\nTitle line\nsecond line\n===\n\nAfter\n---\n"},
        {"TableDelimiterArrivesLater",
         "Intro text\n| a | b |\n|---|---|\n| 1 | \u00e9 |\nlazy row\n\nAfter the table.\n"},
        {"DelimiterRowTurnsInvalid", "Intro text\n| a | b |\n|---|---|x and more\n\nAfter.\n"},
        {"UnclosedFence", "Some text.\n\n```python\ndef f():\n\n    return 1\n\n# not a heading\n"},
        {"ReferenceDefinitionAtEnd",
         "# About [Guide]\n\nRead [the guide][guide] first.\n\n## [x]\n\n[guide]: "
         "http://example.com\n"
         "[x]: /x"},
        {"DefinitionBeforeHeading", "[x]: /x\n\nText.\n\n# [x] heading\n\nMore [x].\n"},
        {"LineEndingsAndTabs", "a\r\nb\r\n\r\n\tcode\r\n\r\nc\rd\r\r- item\r\n\r\n  more\r\n"},
        {"ByteOrderMarkInside",
         "a\n\n\xEF\xBB\xBF"
         "b\n\n\xEF\xBB\xBF# c\n"},
        {"ListsThatGrow", "1. a\n2. b\n\n   still b\n3. c\n\n- x\n\n  - y\n\nend\n"},
        {"HtmlAndLazyQuote", "<div>\nhtml\n</div>\n\n> quote\nlazy\n\n<!-- c -->\ntext\n"},
        {"NulBytes", std::string("a\0b\n\nc\0\n\n# h\0\n", 14)},
        // Code blocks that stay open for long, then close: indented fences, tabs, blank lines,
        // lines that look like fences but do not close, mixed line endings.
        {"OpenFenceGrows",
         std::string("Intro.\n\n  ```py \u00e9\n  a = 1\n\tb\r\n\r\n\n c\0d\n   ```x\n  more\r"
                     " ~~~\n ```\n\nAfter\n",
                     71)},
        {"FenceFirstAndTildes", "~~~~\n~~~\n\n\n    deep\n\t\ttabs\n~~~~~  \n# after\n"},
        {"FenceNeverCloses", "```\nline 1\nline 2\n\n\n"},
    };
    return all;
}

void expect_streamed_like_fresh(const std::string& text, std::size_t chunk) {
    BlockCache cache;
    for (std::size_t cut = chunk;; cut += chunk) {
        const std::string prefix = text.substr(0, std::min(cut, text.size()));
        ASSERT_EQ(cache.blocks(prefix), fresh_markdown_blocks(prefix))
            << "chunk " << chunk << ", prefix of " << prefix.size() << " bytes";
        if (cut >= text.size())
            break;
    }
}

TEST(BlockCache, StreamedAnswerEqualsFreshConversionAtEveryCut) {
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.name);
        for (std::size_t chunk : {1, 2, 3, 7, 64})
            expect_streamed_like_fresh(f.text, chunk);
    }
}

// Words that make a paragraph of about `size` bytes on one line, `every` one of them followed
// by `odd`.
std::string long_line(std::size_t size, const std::string& odd = "", int every = 0) {
    static const std::vector<std::string> words{"Word",
                                                "of",
                                                "a",
                                                "paragraph",
                                                "that",
                                                "never",
                                                "ends,",
                                                "with",
                                                "*some emphasis*,",
                                                "a",
                                                "`span`",
                                                "and",
                                                "**strong words**",
                                                "now",
                                                "and",
                                                "then;",
                                                "42",
                                                "x2"};
    std::string text;
    for (int n = 0; text.size() < size; ++n) {
        text += words[static_cast<std::size_t>(n) % words.size()] + " ";
        if (every > 0 && n % every == every - 1)
            text += odd + " ";
    }
    return text;
}

// A paragraph long enough to go on from a point settled in it, and what may come later in it
// that changes how its start reads: each is streamed and compared with a fresh conversion.
TEST(BlockCache, LongParagraphGoesOnLikeFreshConversion) {
    const std::string line = long_line(12 * 1024);
    const std::vector<Fixture> paragraphs{
        {"Plain", "# Title\n\n" + line + "and the end."},
        {"EmphasisClosedFarOn", "*" + line + "end* and *more*"},
        {"StrongOpenedAndClosedFarOn", line + "**" + line.substr(0, 9000) + "end** after"},
        {"CodeClosedFarOn", "`" + line + "` after it, ``double " + line.substr(0, 9000) + "``"},
        {"LinkClosedFarOn", "[" + line + "](https://example.com/x) and [ref]\n\n[ref]: /y"},
        {"SoftBreaksLater", line + "\nnext line " + line.substr(0, 9000) + "  \nhard break"},
        {"SetextUnderlineLater", line + "\n===\n\nAfter it"},
        {"ThematicBreakLater", line + "\n\n***\n" + line.substr(0, 9000)},
        {"TableRowsLater", "a | b " + line + "\n|---|---|\n| 1 | 2 |"},
        {"AddressesEntitiesAndMarkup",
         long_line(12 * 1024, "https://example.com/a_b. www.example.org &amp; &copy; <b>x</b>",
                   40)},
        {"UnderscoresAndNumbers",
         long_line(12 * 1024, "snake_case_word 1. 2) 3 __init__ ~~gone~~ \\* \\`", 25)},
        {"ListItemParagraph", "- " + line + "\n  more of the item " + line.substr(0, 9000)},
        {"QuoteParagraph", "> " + line + "\nlazy " + line.substr(0, 9000)},
        {"LazyLineOfAQuote", "> quoted\n" + line},
        {"AfterAnOpenDefinition", "[x]:\n   " + line + " [x]"},
    };
    for (const Fixture& f : paragraphs) {
        SCOPED_TRACE(f.name);
        for (std::size_t chunk : {29, 1000})
            expect_streamed_like_fresh(f.text, chunk);
    }
}

// A paragraph streamed in pieces is converted again only after its settled point: the work
// for a piece is bounded by the piece, not by the paragraph.
TEST(BlockCache, LongParagraphConvertsOnlyItsEndAgain) {
    const std::string text = long_line(200 * 1024);
    BlockCache cache;
    std::size_t most = 0;
    for (std::size_t cut = 100; cut < text.size(); cut += 100) {
        const std::string prefix = text.substr(0, cut);
        if (cut > 16 * 1024)
            most = std::max(most, cache.parsed_size(prefix));
        cache.blocks(prefix);
    }
    EXPECT_LT(most, 4u * 1024);
    EXPECT_EQ(cache.blocks(text), fresh_markdown_blocks(text));
}

// Documents made of lines that interact across lines: markers, underlines, table rows,
// fences, definitions, lazy lines and mixed line endings, streamed in chunks of random size.
TEST(BlockCache, RandomDocumentsStreamLikeFreshConversion) {
    static const std::vector<std::string> pieces{"text",
                                                 "more words",
                                                 "# head [x]",
                                                 "- item",
                                                 "  - sub",
                                                 "1. one",
                                                 "3) three",
                                                 "> quote",
                                                 ">",
                                                 "lazy",
                                                 "| a | b |",
                                                 "|---|---|",
                                                 "|-",
                                                 "| 1 | 2 |",
                                                 "| 3 | 4 |",
                                                 "a | b",
                                                 "   | c |",
                                                 "|---|---|x",
                                                 "| 5 \\| 6 |",
                                                 "```",
                                                 "```py",
                                                 "~~~",
                                                 "    indented",
                                                 "\tcode",
                                                 "===",
                                                 "---",
                                                 "***",
                                                 "[x]: /url",
                                                 "[x]:",
                                                 "<div>",
                                                 "</div>",
                                                 "<!--",
                                                 "-->",
                                                 "http://example.com/x.",
                                                 "`code`",
                                                 "\u00e9\u2192",
                                                 "",
                                                 "",
                                                 ""};
    static const std::vector<std::string> endings{"\n", "\n", "\n", "\r\n", "\r"};
    std::mt19937 random(20261215);
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    for (int doc = 0; doc < 300; ++doc) {
        std::string text;
        const int lines = std::uniform_int_distribution<int>(1, 24)(random);
        for (int i = 0; i < lines; ++i)
            text += pick(pieces) + pick(endings);
        BlockCache cache;
        std::size_t cut = 0;
        while (cut < text.size()) {
            cut = std::min(text.size(),
                           cut + std::uniform_int_distribution<std::size_t>(1, 9)(random));
            const std::string prefix = text.substr(0, cut);
            ASSERT_EQ(cache.blocks(prefix), fresh_markdown_blocks(prefix))
                << "document " << doc << ": \"" << prefix << "\"";
            // Now and then the text is cut back and goes on differently.
            if (std::uniform_int_distribution<int>(0, 9)(random) == 0) {
                const std::size_t keep = std::uniform_int_distribution<std::size_t>(0, cut)(random);
                text = text.substr(0, keep) + pick(pieces) + pick(endings) + text.substr(cut);
                cut = keep;
            }
        }
    }
}

TEST(BlockCache, AnswersUpdatedInTurnAndEditedTextsStayCorrect) {
    BlockCache cache(2);
    const std::string& a = fixtures()[0].text;
    const std::string& b = fixtures()[8].text;
    const std::string& c = fixtures()[2].text;
    for (std::size_t cut = 1; cut <= std::max({a.size(), b.size(), c.size()}); cut += 5) {
        for (const std::string* t : {&a, &b, &c}) {
            const std::string prefix = t->substr(0, std::min(cut, t->size()));
            ASSERT_EQ(cache.blocks(prefix), fresh_markdown_blocks(prefix));
        }
    }
    // A text that shrinks, and one whose middle changes.
    for (std::string t :
         {a.substr(0, a.size() / 2), a.substr(0, 10) + "\n\n# new\n" + a.substr(40)}) {
        ASSERT_EQ(cache.blocks(t), fresh_markdown_blocks(t));
    }
}

// Texts given one after another: each must convert as if it came alone, whatever came before.
TEST(BlockCache, SequencesOfEditedTextsStayCorrect) {
    const std::vector<std::vector<std::string>> sequences{
        // A table split from a paragraph, continued from its last row, then its delimiter row
        // edited away.
        {"Intro\n| a |\n|---|\n| 1 |\n| 2", "Intro\n| a |\n|---|\n| 1 |\n| 2 |",
         "Intro\n| a |\nno delimiter\n"},
        {"# T\n\nIntro\n| a |\n|---|\n| 1 |\n| 2", "# T\n\nIntro\n| a |\n|---|\n| 1 |\n| 2 |\n",
         "# T\n\nIntro\n| a |\n|--x|\n| 1 |\n"},
        // A long table continued, then a row turned into a setext underline of nothing.
        {"| a |\n|---|\n| 1 |\n| 2 |\n| 3", "| a |\n|---|\n| 1 |\n| 2 |\n| 3 |",
         "| a |\n|---|\n===\n"},
        // Lines ending in a bare "\r": the line after a kept one starts with the "\n" that
        // an open fence's or a table's lead must not take as the rest of its own line ending.
        {"```\r.", "```\r.\n", "```\r.\n\n", "```\r.\n\ntwo"},
        {"~~~ sh\r", "~~~ sh\ra\n", "~~~ sh\ra\n\n", "~~~ sh\ra\n\n\nb\r\n"},
        {"| a |\r|---|\r| 1 |\n| 2", "| a |\r|---|\r| 1 |\n\n| 3 |"},
        // A kept line's bare "\r" edited into "\r\n": the next line starts one byte later.
        {"```\na\rb", "```\na\r\nb"},
        {"| a |\n|---|\n| 1 |\r| 2", "| a |\n|---|\n| 1 |\r\n| 2 |"},
    };
    for (const auto& sequence : sequences) {
        BlockCache cache;
        for (const std::string& text : sequence)
            ASSERT_EQ(cache.blocks(text), fresh_markdown_blocks(text)) << text;
    }
}

TEST(BlockCache, MarkdownBlocksUsesTheCacheAndGivesTheFreshResult) {
    const std::string& text = fixtures()[0].text;
    for (std::size_t cut = 0; cut <= text.size(); cut += 9)
        ASSERT_EQ(markdown_blocks(text.substr(0, cut)), fresh_markdown_blocks(text.substr(0, cut)));

    // The blocks before the growing one are kept, not converted again.
    const DisplayBlocks before = markdown_blocks("# Title\n\nFirst *one*.\n\nSecond");
    const DisplayBlocks after = markdown_blocks("# Title\n\nFirst *one*.\n\nSecond and more");
    ASSERT_EQ(after.size(), 3u);
    EXPECT_TRUE(after.same_block(0, before));
    EXPECT_TRUE(after.same_block(1, before));
    EXPECT_FALSE(after.same_block(2, before));
    EXPECT_EQ(after, fresh_markdown_blocks("# Title\n\nFirst *one*.\n\nSecond and more"));
}

// What the converter would parse again: only the text after the kept blocks, unless nothing of
// it is kept or a heading may name a link reference defined anywhere.
TEST(BlockCache, ParsedSizeCountsWhatIsParsedAgain) {
    const std::string kept = "# Title\n\nFirst *one*.\n\n";
    struct Case {
        const char* name;
        std::string before;  // converted first
        std::string text;
        std::size_t parsed;
    };
    const std::vector<Case> cases{
        // The growing block's line is not complete yet: the text is parsed again from the block
        // before.
        {"grown", kept + "Second", kept + "Second and more",
         std::string("First *one*.\n\nSecond and more").size()},
        {"nothing kept", "Other answer\n\nwith two blocks", kept + "Second",
         (kept + "Second").size()},
        {"first text", "", "Some text", 9},
        {"heading that may name a reference", "# A [x]\n\ntext\n\nmore",
         "# A [x]\n\ntext\n\nmore\n\n[x]: /y",
         std::string("# A [x]\n\ntext\n\nmore\n\n[x]: /y").size()},
    };
    for (const Case& c : cases) {
        BlockCache cache;
        if (!c.before.empty())
            cache.blocks(c.before);
        EXPECT_EQ(cache.parsed_size(c.text), c.parsed) << c.name;
        EXPECT_EQ(cache.blocks(c.text), fresh_markdown_blocks(c.text)) << c.name;
    }
}

}  // namespace
}  // namespace orilo::markdown
