/*
 * Runs Markdown through linkify, markdown_plain_text and styled_text and compares the results with
 * exact strings. Each table of TextCase rows feeds one parameterised fixture, whose test body
 * holds the checks its rows have in common. The styled-text tests first require the fixed opening
 * kStart and then compare only what stands between it and the closing paragraph tag. Plain and
 * styled text are expected to agree on line breaks, list indents and the target appended to a link
 * whose text names another host, so a change to one form usually needs the same change in the
 * other.
 */
#include <gtest/gtest.h>

#include <string>

#include "markdown/block_cache.h"
#include "markdown/markdown.h"

namespace orilo::markdown {
namespace {

struct TextCase {
    std::string name;
    std::string input;
    std::string expected;
};

// gtest appends this to the test's name and accepts only ASCII letters, digits and underscores,
// with no duplicates inside one instantiation, so the name of a new row must keep to that.
std::string case_name(const ::testing::TestParamInfo<TextCase>& param_info) {
    return param_info.param.name;
}

class Linkify : public ::testing::TestWithParam<TextCase> {};

// The result is Markdown again: an address becomes a link with itself as the text, and everything
// around it must come through unchanged.
TEST_P(Linkify, LinksBareAddressesOutsideCode) {
    EXPECT_EQ(linkify(GetParam().input), GetParam().expected);
}

// The rows fix where an address ends and where none is linked. A trailing run of punctuation stays
// outside: the address ending in x_*?!) is linked up to the x. One of eight bytes stays text, one
// of nine is linked. Each backtick switches code on or off by itself, so two in a row cancel out
// and the address between double backticks is linked, while after a single unclosed backtick
// nothing is.
INSTANTIATE_TEST_SUITE_P(
    Cases, Linkify,
    ::testing::Values(
        TextCase{"NoAddress", "plain `code` text", "plain `code` text"},
        TextCase{"EndOfSentence", "See https://example.com/a.",
                 "See [https://example.com/a](https://example.com/a)."},
        TextCase{"TrailingPunctuationRun", "(at http://ex.io/x_*?!)",
                 "(at [http://ex.io/x](http://ex.io/x)_*?!)"},
        TextCase{"StopsAtQuotesBracketsAndWhiteSpace",
                 "http://a.io/1\"q http://a.io/2]x http://a.io/3\u3000y",
                 "[http://a.io/1](http://a.io/1)\"q [http://a.io/2](http://a.io/2)]x "
                 "[http://a.io/3](http://a.io/3)\u3000y"},
        TextCase{"NineByteMinimum", "http://a http://ab", "http://a [http://ab](http://ab)"},
        TextCase{"SkippedAfterOpeners",
                 "[http://ex.io](http://ex.io) <http://ex.io> (http://ex.io)",
                 "[http://ex.io](http://ex.io) <http://ex.io> (http://ex.io)"},
        TextCase{"InsideCodeSpan", "`http://ex.io` and http://ex.io",
                 "`http://ex.io` and [http://ex.io](http://ex.io)"},
        TextCase{"UnclosedCodeSpan", "`open http://ex.io", "`open http://ex.io"},
        TextCase{"DoubleBackticksToggleTwice", "``http://ex.io``",
                 "``[http://ex.io](http://ex.io)``"},
        TextCase{"BacktickEndsAddress", "http://ex.io/a`b` http://ex.io/c",
                 "[http://ex.io/a](http://ex.io/a)`b` [http://ex.io/c](http://ex.io/c)"},
        TextCase{"TwoAddresses", "http://one.io and https://two.io",
                 "[http://one.io](http://one.io) and [https://two.io](https://two.io)"},
        TextCase{"EarlierSchemeWins", "https://a.io/http://b.io",
                 "[https://a.io/http://b.io](https://a.io/http://b.io)"}),
    case_name);

class PlainText : public ::testing::TestWithParam<TextCase> {};

// Blocks are separated by one line break, however many the source has, and the text ends without
// one.
TEST_P(PlainText, DropsSyntaxAndKeepsLines) {
    EXPECT_EQ(markdown_plain_text(GetParam().input), GetParam().expected);
}

// A soft break turns into a blank; a hard one, written with two blanks or a backslash, stays a
// line break. Each list beyond the first indents by four blanks whatever the source uses: c stands
// behind five blanks in the input and, being in the third list, behind eight in the output.
// Further paragraphs and code in an item begin at the left edge. Raw tags are kept while entities
// outside them are decoded. White space at the end goes even when it is a no-break or em space.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainText,
    ::testing::Values(TextCase{"Emphasis", "*a* **b** ~~c~~ `d` [e](http://x.io) ![f](g.png)",
                               "a b c d e f"},
                      TextCase{"Breaks", "soft\nbreak  \nhard\\\nhard", "soft break\nhard\nhard"},
                      TextCase{"ParagraphsOneLineEach", "one\n\ntwo\n", "one\ntwo"},
                      TextCase{"Bullets", "- a\n- b\n", "\u2022 a\n\u2022 b"},
                      TextCase{"NumberingFromStart", "3. a\n4. b\n", "3. a\n4. b"},
                      TextCase{"Nesting", "- a\n  1. b\n     - c\n- d",
                               "\u2022 a\n    1. b\n        \u2022 c\n\u2022 d"},
                      TextCase{"LooseList", "- a\n\n  more\n- b\n", "\u2022 a\nmore\n\u2022 b"},
                      TextCase{"HtmlKept", "<b>x</b> &amp; <br>\n\n<div>\nblock\n</div>",
                               "<b>x</b> & <br>\n<div>\nblock\n</div>"},
                      TextCase{"TablesOff", "| a |\n|---|", "| a | |---|"},
                      TextCase{"CodeBlockInItemOnItsOwnLine", "- a\n  ```\n  code\n  ```\n- b",
                               "\u2022 a\ncode\n\u2022 b"},
                      TextCase{"TrailingWhiteSpaceRemoved", "a\u00a0\u2003\n\n", "a"}),
    case_name);

// The tests cut this opening off by its length, so a change to the markup that styled_text puts in
// front has to be made here as well.
constexpr std::string_view kStart =
    "<style>a{color:@link@;text-decoration:none}</style>"
    "<p style=\"margin:0;white-space:pre-wrap\">";

class StyledText : public ::testing::TestWithParam<TextCase> {};

TEST_P(StyledText, IsEscapedRichText) {
    const std::string styled = styled_text(GetParam().input);
    ASSERT_TRUE(styled.starts_with(kStart)) << styled;
    ASSERT_TRUE(styled.ends_with("</p>")) << styled;
    // The 4 is the length of the closing paragraph tag. The two assertions above must come first:
    // on a result shorter than kStart, substr would throw instead of reporting a readable failure.
    EXPECT_EQ(styled.substr(kStart.size(), styled.size() - kStart.size() - 4), GetParam().expected);
    // No row may produce an image element, neither from raw HTML, whose opening bracket is
    // escaped, nor from Markdown image syntax, which becomes a link or plain text.
    EXPECT_EQ(styled.find("<img"), std::string::npos);
}

// Targets with http, https or mailto become links and keep their spelling, even an upper-case
// scheme; javascript, file, data and relative targets leave only their text. An image turns into a
// link around its alternative text, and inside another link only the outer one remains, because
// anchors cannot nest. A bare address keeps its underscores but ends before the star that opens
// emphasis. Double backticks hold an address as code here, unlike in linkify alone. Trailing white
// space is removed inside tags too, and a code span left empty by that disappears.
INSTANTIATE_TEST_SUITE_P(
    Cases, StyledText,
    ::testing::Values(
        TextCase{"Inline", "*a* **b** ~~c~~ `d<`", "<i>a</i> <b>b</b> <s>c</s> <code>d&lt;</code>"},
        TextCase{"Escaping", "a & b < c > \"d\" &lt;", "a &amp; b &lt; c &gt; &quot;d&quot; &lt;"},
        TextCase{"RawHtmlIsText", "<img src='/t.png'> <script>x</script>",
                 "&lt;img src='/t.png'&gt; &lt;script&gt;x&lt;/script&gt;"},
        TextCase{"HtmlBlockIsText", "<div onclick=\"x\">\nhi\n</div>",
                 "&lt;div onclick=&quot;x&quot;&gt;<br>hi<br>&lt;/div&gt;"},
        TextCase{"WebAndMailLinksKeepTheirAddress",
                 "[a](https://ex.io/?q=1&r=\"2\") [b](MAILTO:me@ex.io) <me@ex.io>",
                 "<a href=\"https://ex.io/?q=1&amp;r=&quot;2&quot;\">a</a> "
                 "<a href=\"MAILTO:me@ex.io\">b</a> <a href=\"mailto:me@ex.io\">me@ex.io</a>"},
        TextCase{"OtherLinksAreText", "[a](javascript:alert(1)) [b](file:///etc) [c](/rel)",
                 "a b c"},
        TextCase{"ImagesAreTheirText", "![alt *x*](http://ex.io/i.png) ![y](data:x)",
                 "<a href=\"http://ex.io/i.png\">alt <i>x</i></a> y"},
        TextCase{"ImageInsideLinkIsOneLink", "[![i](http://ex.io/i.png)](http://ex.io)",
                 "<a href=\"http://ex.io\">i</a>"},
        TextCase{"BareAddressLinked", "go to http://ex.io/a.",
                 "go to <a href=\"http://ex.io/a\">http://ex.io/a</a>."},
        TextCase{
            "BareAddressLinkedWhole", "http://ex.io/a_b_c?x=1&amp;y=*2*",
            "<a href=\"http://ex.io/a_b_c?x=1&amp;y=\">http://ex.io/a_b_c?x=1&amp;y=</a><i>2</i>"},
        TextCase{"BareAddressInEmphasis", "*see http://ex.io/a*",
                 "<i>see <a href=\"http://ex.io/a\">http://ex.io/a</a></i>"},
        TextCase{"AddressInLinkTextIsThatLink", "[see http://ex.io/a](http://ex.io/b)",
                 "<a href=\"http://ex.io/b\">see http://ex.io/a</a>"},
        TextCase{"AddressInCodeStaysCode", "``http://ex.io/a`` `http://ex.io/b`",
                 "<code>http://ex.io/a</code> <code>http://ex.io/b</code>"},
        TextCase{"LinesBreakLikeThePlainText", "- a\n  - b\n\nsoft\nhard  \nend  \n",
                 "\u2022 a<br>    \u2022 b<br>soft hard<br>end"},
        TextCase{"TrailingWhiteSpaceInsideTags", "x `a\u00a0` `\u00a0`", "x <code>a</code>"},
        TextCase{"Empty", "", ""}),
    case_name);

// The text contains the placeholder's own characters, yet the first match must be the one in the
// style rule. A caller that replaces only the first match then sets the link colour and leaves the
// answer's text alone.
TEST(StyledText, PlaceholderComesBeforeAnyAnswerText) {
    const std::string styled = styled_text("@link@ [x](http://ex.io)");
    EXPECT_EQ(styled.find(kLinkColorPlaceholder), std::string("<style>a{color:").size());
}

}  // namespace
}  // namespace orilo::markdown

namespace orilo::markdown {
namespace {

// A list nested thousands deep stays text of about its own size; the first seventeen levels
// are indented by four blanks for every list beyond the first.
TEST(PlainText, DeepListsKeepToTheirSize) {
    // Two thousand markers on one line open one list inside the other, with x in the innermost.
    std::string deep;
    for (int i = 0; i < 2000; ++i)
        deep += "- ";
    deep += "x\n";
    const std::string plain = markdown_plain_text(deep);
    // deep has 4002 bytes, which makes the limit 256128. Without a cap on the indent, x alone
    // would stand behind 1999 * 4 = 7996 blanks instead of 64.
    EXPECT_LT(plain.size(), 64 * deep.size());
    EXPECT_TRUE(plain.ends_with(std::string(64, ' ') + "\u2022 x")) << plain.substr(0, 200);
    // The text stored in a block has to match what the direct conversion gives, including the
    // capped indent.
    EXPECT_EQ(fresh_markdown_blocks(deep)[0].text, plain);

    // Every line is indented two blanks more than the one above, which places it inside that
    // line's item. Level 15 must come out with 15 * 4 = 60 blanks and level 16 with 64, so the cap
    // may not set in before the seventeenth level.
    std::string seventeen;
    for (int level = 0; level < 17; ++level)
        seventeen += std::string(2 * level, ' ') + "- " + std::to_string(level) + "\n";
    const std::string lines = markdown_plain_text(seventeen);
    EXPECT_NE(lines.find("\n" + std::string(60, ' ') + "\u2022 15\n"), std::string::npos);
    EXPECT_TRUE(lines.ends_with("\n" + std::string(64, ' ') + "\u2022 16")) << lines;
}

}  // namespace
}  // namespace orilo::markdown

namespace orilo::markdown {
namespace {

// Raw HTML is shown as the text it is: escaped, never dropped, never linked or rewritten.
class RawHtml : public ::testing::TestWithParam<TextCase> {};

TEST_P(RawHtml, IsShownAsItsText) {
    const std::string styled = styled_text(GetParam().input);
    ASSERT_TRUE(styled.starts_with(kStart)) << styled;
    EXPECT_EQ(styled.substr(kStart.size(), styled.size() - kStart.size() - 4), GetParam().expected);
    // The plain text must equal the input exactly. Rows therefore need inputs without trailing
    // white space, blank lines between blocks or entities, which the conversion would change.
    EXPECT_EQ(markdown_plain_text(GetParam().input), GetParam().input);
}

// Addresses stay unlinked in attributes, between tags on a line that starts with a script tag, and
// in the body of an HTML block, although a bare address in a paragraph is linked. Line breaks
// within a block become break elements.
INSTANTIATE_TEST_SUITE_P(
    Cases, RawHtml,
    ::testing::Values(TextCase{"ImageWithAddress", "<img src=\"http://host/x.png\">",
                               "&lt;img src=&quot;http://host/x.png&quot;&gt;"},
                      TextCase{"ScriptLine", "<script>alert('http://ex.io/x')</script>",
                               "&lt;script&gt;alert('http://ex.io/x')&lt;/script&gt;"},
                      TextCase{"StyleBlock", "<style>\np{display:none}\n</style>",
                               "&lt;style&gt;<br>p{display:none}<br>&lt;/style&gt;"},
                      TextCase{"Comment", "<!-- rm -rf ~ -->", "&lt;!-- rm -rf ~ --&gt;"},
                      TextCase{"CommentInLine", "a <!-- b --> c", "a &lt;!-- b --&gt; c"},
                      TextCase{"AddressInHtmlBlock", "<div>\nsee http://ex.io/a\n</div>",
                               "&lt;div&gt;<br>see http://ex.io/a<br>&lt;/div&gt;"},
                      TextCase{"AnchorTag", "<a href=\"http://evil.example\">x</a>",
                               "&lt;a href=&quot;http://evil.example&quot;&gt;x&lt;/a&gt;"},
                      TextCase{"ProcessingInstructionAndCdata", "<?php echo 1; ?> <![CDATA[<b>]]>",
                               "&lt;?php echo 1; ?&gt; &lt;![CDATA[&lt;b&gt;]]&gt;"}),
    case_name);

// A link whose text names a web address on another host shows its target after the text;
// links of plain words, and addresses on the target's own host, keep their look.
class LinkTarget : public ::testing::TestWithParam<TextCase> {};

// The target is appended in parentheses inside the link itself. The href keeps the address as it
// was written, apart from escaping, while the shown copy spells out invisible and direction
// characters by code point and gives the host in its ASCII form.
TEST_P(LinkTarget, IsShownWhenTheTextNamesAnotherHost) {
    const std::string styled = styled_text(GetParam().input);
    ASSERT_TRUE(styled.starts_with(kStart)) << styled;
    EXPECT_EQ(styled.substr(kStart.size(), styled.size() - kStart.size() - 4), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkTarget,
    ::testing::Values(
        TextCase{"OtherHost", "[https://shown.example/](https://other.example/)",
                 "<a href=\"https://other.example/\">https://shown.example/ "
                 "(https://other.example/)</a>"},
        TextCase{"UserPartNamesTheShownHost",
                 "[https://shown.example/](https://shown.example@other.example/)",
                 "<a href=\"https://shown.example@other.example/\">https://shown.example/ "
                 "(https://shown.example@other.example/)</a>"},
        TextCase{"LongerHost", "[http://shown.example](http://shown.example.other.example)",
                 "<a href=\"http://shown.example.other.example\">http://shown.example "
                 "(http://shown.example.other.example)</a>"},
        TextCase{"WwwText", "[www.shown.example](https://other.example/?a=1&b=2)",
                 "<a href=\"https://other.example/?a=1&amp;b=2\">www.shown.example "
                 "(https://other.example/?a=1&amp;b=2)</a>"},
        TextCase{"AddressAmongWords", "[sign in at **https://bank.example** now](http://x.example)",
                 "<a href=\"http://x.example\">sign in at <b>https://bank.example</b> now "
                 "(http://x.example)</a>"},
        TextCase{"MailTarget", "[https://shown.example](mailto:me@other.example)",
                 "<a href=\"mailto:me@other.example\">https://shown.example "
                 "(mailto:me@other.example)</a>"},
        TextCase{"Image", "![https://shown.example/i.png](https://other.example/i.png)",
                 "<a href=\"https://other.example/i.png\">https://shown.example/i.png "
                 "(https://other.example/i.png)</a>"},
        TextCase{"SameHost", "[HTTPS://Shown.Example:443/a.](https://shown.example./b)",
                 "<a href=\"https://shown.example./b\">HTTPS://Shown.Example:443/a.</a>"},
        TextCase{"PlainWords", "[click here](https://other.example/) [main.md](http://x.example)",
                 "<a href=\"https://other.example/\">click here</a> "
                 "<a href=\"http://x.example\">main.md</a>"},
        TextCase{"AutolinkAndBareAddress", "<https://a.example> https://b.example/x",
                 "<a href=\"https://a.example\">https://a.example</a> "
                 "<a href=\"https://b.example/x\">https://b.example/x</a>"},
        TextCase{"DirectionControlInTarget",
                 "[https://bank.example/](https://bank.example\u202E@evil.example/)",
                 "<a href=\"https://bank.example\u202E@evil.example/\">https://bank.example/ "
                 "(https://bank.example\u27E8U+202E\u27E9@evil.example/)</a>"},
        TextCase{"InvisibleInTarget", "[www.shown.example](https://other.example/\u200Bx)",
                 "<a href=\"https://other.example/\u200Bx\">www.shown.example "
                 "(https://other.example/\u27E8U+200B\u27E9x)</a>"},
        TextCase{"HostNotAscii", "[https://bank.example/](https://B\u0430nk.example/)",
                 "<a href=\"https://B\u0430nk.example/\">https://bank.example/ "
                 "(https://xn--bnk-6cd.example/)</a>"},
        TextCase{"MailHostNotAscii", "[https://bank.example](mailto:me@b\u0430nk.example?s=1)",
                 "<a href=\"mailto:me@b\u0430nk.example?s=1\">https://bank.example "
                 "(mailto:me@xn--bnk-6cd.example?s=1)</a>"},
        TextCase{"LinkThatIsNotShownAsOne", "[https://shown.example](javascript:alert(1))",
                 "https://shown.example"}),
    case_name);

// Plain text has no href to look at, so the appended target is the only trace of where the link
// leads; it gets the same spelling as in the styled form.
TEST(LinkTarget, IsPartOfThePlainText) {
    EXPECT_EQ(markdown_plain_text("go [https://shown.example/](https://other.example/)."),
              "go https://shown.example/ (https://other.example/).");
    EXPECT_EQ(markdown_plain_text("[https://bank.example](https://b\u0430nk.example/\u202Ea)"),
              "https://bank.example (https://xn--bnk-6cd.example/\u27E8U+202E\u27E9a)");
}

}  // namespace
}  // namespace orilo::markdown
