/*
 * Ties down how PO text is read at three levels. po_unescape turns one quoted string into its
 * value, parse_po_entries gives the kept entries in order with their plural forms, and parse_po
 * gives a map from msgid to a single translation. The cases show that malformed input is dropped
 * or read as empty instead of stopping the parse, so entries around it survive.
 */
#include "i18n/po.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orilo::i18n {
namespace {

// The name is printed when a case fails, as the texts alone are hard to tell apart.
struct ParseCase {
    const char* name;
    std::string text;
    Catalogue expected;
};

TEST(ParsePo, Table) {
    // Each case sets one rule against its neighbour. A fuzzy flag drops the entry it precedes and
    // not the next one; an empty msgid is the header unless continuation lines give it text, as in
    // "" + "Long " + "text", which becomes the key "Long text".
    const std::vector<ParseCase> cases = {
        {"header never inserted, entries kept",
         "# comment\nmsgid \"\"\nmsgstr \"\"\n\"Language: es\\n\"\n\nmsgid \"Save\"\nmsgstr "
         "\"Guardar\"\n",
         {{"Save", "Guardar"}}},
        {"fuzzy entry skipped, the next one kept",
         "#, fuzzy\nmsgid \"Copy\"\nmsgstr \"Copiar\"\n\nmsgid \"Use\"\nmsgstr \"Usar\"\n",
         {{"Use", "Usar"}}},
        {"fuzzy among other flags", "#, c-format, fuzzy\nmsgid \"A\"\nmsgstr \"a\"\n", {}},
        {"a flags line without fuzzy keeps the entry",
         "#, c-format\nmsgid \"A\"\nmsgstr \"a\"\n",
         {{"A", "a"}}},
        {"fuzzy entry with a context skipped",
         "#, fuzzy\nmsgctxt \"menu\"\nmsgid \"A\"\nmsgstr \"a\"\n",
         {}},
        {"context not part of the key",
         "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"Abrir\"\n",
         {{"Open", "Abrir"}}},
        {"plural keeps the singular and msgstr[0]",
         "msgid \"{n} file\"\nmsgid_plural \"{n} files\"\nmsgstr[0] \"{n} fichero\"\n"
         "msgstr[1] \"{n} ficheros\"\n",
         {{"{n} file", "{n} fichero"}}},
        {"continuation lines of msgid and msgstr",
         "msgid \"\"\n\"Long \"\n\"text\"\nmsgstr \"Texto \"\n\"largo\"\n",
         {{"Long text", "Texto largo"}}},
        {"continuation of an ignored part dropped",
         "msgid \"A\"\nmsgid_plural \"As\"\n\"more\"\nmsgstr[0] \"a\"\nmsgstr[1] \"as\"\n\"x\"\n",
         {{"A", "a"}}},
        {"CRLF and surrounding white space",
         "msgid \"Save\"\r\nmsgstr \"Guardar\"\r\n\r\n  msgid \"Use\"  \r\n\tmsgstr \"Usar\"\r\n",
         {{"Save", "Guardar"}, {"Use", "Usar"}}},
        {"Unicode white space trimmed",
         "\xc2\xa0msgid \"A\"\xe2\x80\x83\nmsgstr \"a\"\xe3\x80\x80\n",
         {{"A", "a"}}},
        {"escapes", "msgid \"a\\\"b\\\\c\\nd\\te\"\nmsgstr \"x\"\n", {{"a\"b\\c\nd\te", "x"}}},
        {"no blank line between entries",
         "msgid \"A\"\nmsgstr \"a\"\nmsgid \"B\"\nmsgstr \"b\"",
         {{"A", "a"}, {"B", "b"}}},
        {"a later entry replaces an earlier one",
         "msgid \"A\"\nmsgstr \"1\"\n\nmsgid \"A\"\nmsgstr \"2\"\n",
         {{"A", "2"}}},
        {"empty translation kept as empty", "msgid \"A\"\nmsgstr \"\"\n", {{"A", ""}}},
        {"comment ends the entry",
         "msgid \"A\"\nmsgstr \"a\"\n# note\n\"ignored\"\n",
         {{"A", "a"}}},
        {"lines that fit no rule ignored",
         "garbage\nmsgid \"A\"\nwhat\nmsgstr \"a\"\n",
         {{"A", "a"}}},
        {"malformed quoted string gives empty", "msgid \"A\"\nmsgstr a\n", {{"A", ""}}},
        {"entry at the end without a newline", "msgid \"A\"\nmsgstr \"a\"", {{"A", "a"}}},
        {"empty text", "", {}},
    };
    for (const ParseCase& c : cases) {
        // Compares whole maps, so an entry that should have been skipped fails the case just as a
        // missing one does.
        EXPECT_EQ(parse_po(c.text), c.expected) << c.name;
    }
}

TEST(ParsePoEntries, KeepsPluralFormsInOrder) {
    // Four entries go in; the header and the fuzzy one are dropped, which leaves "One" and "{n}
    // file".
    const std::string text =
        "msgid \"\"\nmsgstr \"Language: es\\n\"\n\n"
        "msgid \"One\"\nmsgstr \"Uno\"\n\n"
        "#, fuzzy\nmsgid \"Skipped\"\nmsgstr \"x\"\n\n"
        "msgid \"{n} file\"\nmsgid_plural \"{n} \"\n\"files\"\nmsgstr[0] \"{n} fichero\"\n"
        "msgstr[1] \"{n} \"\n\"ficheros\"\n";
    const std::vector<PoEntry> entries = parse_po_entries(text);
    // The indexing below needs both entries to be there.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].msgid, "One");
    EXPECT_EQ(entries[0].msgid_plural, "");
    EXPECT_EQ(entries[0].msgstr, std::vector<std::string>{"Uno"});
    EXPECT_EQ(entries[1].msgid, "{n} file");
    // The plural is split over two lines, "{n} " and "files", and must come back joined.
    EXPECT_EQ(entries[1].msgid_plural, "{n} files");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(entries[1].msgstr, (std::vector<std::string>{"{n} fichero", "{n} ficheros"}));
}

// An index that is no number, or one far too large, drops its line without failing the parse,
// growing the list or losing the form at index 0.
TEST(ParsePoEntries, MalformedPluralIndexIsIgnored) {
    const std::vector<PoEntry> entries = parse_po_entries(
        "msgid \"A\"\nmsgstr[0] \"a\"\nmsgstr[x] \"b\"\nmsgstr[99999999999] \"c\"\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].msgstr, std::vector<std::string>{"a"});
}

TEST(PoUnescape, Table) {
    // The inputs are escaped twice, once for C++ and once for PO: "two\\\\one" here is two\\one in
    // the PO text and two\one as a value. An unknown escape such as \q keeps its letter, a
    // backslash left alone at the end is dropped, and input without both quotes gives an empty
    // value. A single quote mark cannot serve as both.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"plain\"", "plain"},
        {"  \"trimmed\"\t", "trimmed"},
        {"\"a\\\"b\"", "a\"b"},
        {"\"\\\"\"", "\""},
        {"\"two\\\\one\"", "two\\one"},
        {"\"line\\nfeed\\ttab\"", "line\nfeed\ttab"},
        {"\"\\q\"", "q"},
        {"\"ends with\\\"", "ends with"},
        {"\"Español “{}”\"", "Español “{}”"},
        {"unquoted", ""},
        {"\"open", ""},
        {"close\"", ""},
        {"\"", ""},
        {"", ""},
        {"\"\"", ""},
    };
    for (const auto& [quoted, value] : cases) {
        EXPECT_EQ(po_unescape(quoted), value) << quoted;
    }
}

}  // namespace
}  // namespace orilo::i18n
