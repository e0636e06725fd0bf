#pragma once

// Reading catalogues in PO format.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orilo::i18n {

// English text -> translation.
using Catalogue = std::map<std::string, std::string, std::less<>>;

// One entry of a catalogue with all its forms.
struct PoEntry {
    std::string msgid;
    std::string msgid_plural;         // empty for an entry without plural forms
    std::vector<std::string> msgstr;  // msgstr (or msgstr[0]) first, then msgstr[1], ...
};

// The singular translations: fuzzy entries and the header are left out, a context is not
// part of the key, and of a plural entry only msgstr[0] is kept. A later entry with the same
// English text replaces an earlier one.
Catalogue parse_po(std::string_view text);

// The same entries as parse_po, in file order, keeping the plural forms.
std::vector<PoEntry> parse_po_entries(std::string_view text);

// The value of one quoted PO string; empty when it is not quoted.
std::string po_unescape(std::string_view quoted);

}  // namespace orilo::i18n
