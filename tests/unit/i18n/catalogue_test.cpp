/*
 * Checks the embedded catalogue against three sources: a list of English texts on disk, the header
 * lines it must carry, and the literal texts found in the source tree. Each test parses or
 * searches embedded_catalogue() for itself, so they share no state and run in any order. The list
 * ties down the order of the first entries, while the scan of the sources catches a text that was
 * added to the code without an entry.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "i18n/embedded.h"
#include "i18n/po.h"
#include "i18n/tr.h"
#include "source_texts.h"

namespace orilo::i18n {
namespace {

// Searches again one character past each match, so overlapping matches count too. "{n}" does not
// contain "{}", so the two kinds of placeholder are counted apart.
size_t count(std::string_view text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Steps over each inserted text, so a replacement that contains the searched text is not replaced
// again. The searched text must not be empty, or the loop would never end.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

struct Expected {
    std::string msgid;
    std::string plural;
};

// One text a line; a plural entry gives its plural after a tab.
std::vector<Expected> expected_texts() {
    // A file that cannot be opened gives no lines; the size check in the test then fails.
    std::ifstream in(ORILO_ENGLISH_TEXTS);
    std::vector<Expected> out;
    for (std::string line; std::getline(in, line);) {
        line = replaced(line, "@INSTALL_COMMAND@", install_command());
        // "a<tab>b" gives msgid "a" and plural "b"; a line without a tab gets an empty plural,
        // which is also what an entry without a plural holds.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            out.push_back({line, ""});
        } else {
            out.push_back({line.substr(0, tab), line.substr(tab + 1)});
        }
    }
    return out;
}

// The catalogue's own texts come first, in order; the texts of later screens follow them.
TEST(Catalogue, BeginsWithTheEnglishTextsInOrder) {
    const std::vector<Expected> expected = expected_texts();
    ASSERT_EQ(expected.size(), 197u);
    const std::vector<PoEntry> entries = parse_po_entries(embedded_catalogue());
    // Stops the test here if entries are missing, since the loop below indexes both lists.
    ASSERT_GE(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].msgid, expected[i].msgid) << "entry " << i;
        EXPECT_EQ(entries[i].msgid_plural, expected[i].plural) << "entry " << i;
    }
    for (const PoEntry& entry : entries) {
        // Two forms for a plural entry, to agree with nplurals=2 in the header.
        const size_t forms = entry.msgid_plural.empty() ? 1 : 2;
        ASSERT_EQ(entry.msgstr.size(), forms) << entry.msgid;
        for (const std::string& spanish : entry.msgstr)
            EXPECT_FALSE(spanish.empty()) << entry.msgid;
    }
    // No English text has two entries.
    EXPECT_EQ(parse_po(embedded_catalogue()).size(), entries.size());
}

TEST(Catalogue, HeaderDeclaresTheLanguage) {
    const std::string_view text = embedded_catalogue();
    // The doubled backslash looks for a backslash and an n as they stand in the raw catalogue,
    // before any unescaping.
    for (const char* line :
         {"\"Content-Type: text/plain; charset=UTF-8\\n\"", "\"Language: es\\n\"",
          "\"X-Language-Name: Español\\n\"", "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\""}) {
        EXPECT_NE(text.find(line), std::string_view::npos) << line;
    }
    EXPECT_EQ(text.find("@"), std::string_view::npos) << "a build setting was not filled in";
}

TEST(Catalogue, PlaceholdersMatchTheEnglishText) {
    for (const PoEntry& entry : parse_po_entries(embedded_catalogue())) {
        for (const std::string& spanish : entry.msgstr) {
            EXPECT_EQ(count(spanish, "{}"), count(entry.msgid, "{}")) << entry.msgid;
            EXPECT_EQ(count(spanish, "{n}"), count(entry.msgid, "{n}")) << entry.msgid;
        }
        if (!entry.msgid_plural.empty()) {
            EXPECT_EQ(count(entry.msgid_plural, "{n}"), count(entry.msgid, "{n}")) << entry.msgid;
        }
    }
}

TEST(Catalogue, EveryTextInTheSourcesHasAnEntry) {
    std::set<std::string> keys;
    for (const PoEntry& entry : parse_po_entries(embedded_catalogue()))
        keys.insert(entry.msgid);
    const std::string root = ORILO_SOURCE_ROOT;
    std::vector<testing::SourceText> found = testing::texts_under(root + "/src");
    const std::vector<testing::SourceText> screens = testing::texts_under(root + "/ui");
    // With a wrong root the loop below would have nothing to check and would pass.
    ASSERT_FALSE(found.empty()) << "no translated text found under " << root << "/src";
    found.insert(found.end(), screens.begin(), screens.end());
    for (const testing::SourceText& text : found) {
        EXPECT_TRUE(keys.count(text.text) != 0)
            << text.file << ":" << text.line << ": no catalogue entry for \"" << text.text << "\"";
    }
}

}  // namespace
}  // namespace orilo::i18n
