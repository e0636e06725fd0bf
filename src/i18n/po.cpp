/*
 * Reads PO text line by line into entries. parse_po_entries trims each line and hands it to a
 * Reader, which gathers one entry at a time and moves it to the result when a line shows that the
 * entry is over. parse_po reduces those entries to a map from English text to first translation.
 * Lines the Reader does not know are skipped without an error, so damaged input gives fewer or
 * shorter texts, not a failure.
 */
#include "i18n/po.h"

#include <charconv>

namespace orilo::i18n {

namespace {

// Length of the Unicode white-space character encoded at the start of s, or 0.
size_t white_space_at(std::string_view s) {
    // char may be signed, and then a byte such as 0xc2 would be negative and equal none of the
    // constants below.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.empty())
        return 0;
    const unsigned char c = b(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0d))
        return 1;
    if (s.size() >= 2 && c == 0xc2 && (b(1) == 0x85 || b(1) == 0xa0))
        return 2;
    if (s.size() >= 3) {
        if (c == 0xe1 && b(1) == 0x9a && b(2) == 0x80)
            return 3;  // U+1680
        if (c == 0xe2 && b(1) == 0x80) {
            const unsigned char d = b(2);
            // U+2000..200A, U+2028, U+2029, U+202F
            if (d <= 0x8a || d == 0xa8 || d == 0xa9 || d == 0xaf)
                return 3;
        }
        if (c == 0xe2 && b(1) == 0x81 && b(2) == 0x9f)
            return 3;  // U+205F
        if (c == 0xe3 && b(1) == 0x80 && b(2) == 0x80)
            return 3;  // U+3000
    }
    return 0;
}

// Length of the white-space character that ends s, or 0.
size_t white_space_before_end(std::string_view s) {
    for (size_t len = 1; len <= 3 && len <= s.size(); ++len) {
        // The white space must fill the whole tail. For a text ending in the bytes c2 a0, the tail
        // a0 matches nothing and the tail c2 a0 gives 2.
        const std::string_view tail = s.substr(s.size() - len);
        if (white_space_at(tail) == len)
            return len;
    }
    return 0;
}

std::string_view trim(std::string_view s) {
    while (size_t n = white_space_at(s))
        s.remove_prefix(n);
    while (size_t n = white_space_before_end(s))
        s.remove_suffix(n);
    return s;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// What the parser is reading. parse_po ignores the context, the plural text, the other
// plural forms and unknown parts.
enum class Part { Nothing, Context, Id, Plural, Translation, OtherForm, Unknown };

// A state machine fed by line(). part names the text that a following quoted line extends, and
// fuzzy belongs to the entry being gathered, so end_entry resets both together with entry.
struct Reader {
    std::vector<PoEntry> entries;
    PoEntry entry;
    bool fuzzy = false;
    Part part = Part::Nothing;
    size_t form = 0;  // the msgstr index while part is OtherForm
    static constexpr size_t max_forms = 16;

    void end_entry() {
        // The msgid is judged only here because a long one starts as msgid "" and gets its text
        // from the lines after it. One that is still empty is the header.
        if (!entry.msgid.empty() && !fuzzy)
            entries.push_back(std::move(entry));
        entry = PoEntry{};
        fuzzy = false;
        part = Part::Nothing;
    }

    // Grows msgstr as far as needed, so forms the text leaves out become empty strings: msgstr[2]
    // on its own gives three slots, the first two empty. The reference holds only until the next
    // growth.
    std::string& form_text(size_t index) {
        if (entry.msgstr.size() <= index)
            entry.msgstr.resize(index + 1);
        return entry.msgstr[index];
    }

    void line(std::string_view text) {
        // A msgid right after the entry's own msgctxt belongs to the same entry, so a fuzzy
        // mark before the context still counts.
        const bool ends = text.empty() || starts_with(text, "#") ||
                          (starts_with(text, "msgid ") && part != Part::Context) ||
                          starts_with(text, "msgctxt ");
        // While part is Nothing there is no entry to close, and closing anyway would clear a fuzzy
        // mark read from the comments above the msgid. After a msgid the translation is still to
        // come, so a comment or blank line there does not end the entry.
        if (ends && part != Part::Nothing && part != Part::Id)
            end_entry();
        if (text.empty())
            return;
        // This also skips obsolete entries, whose lines start with "#~".
        if (starts_with(text, "#")) {
            // An entry with a translation just above was closed before this point, so the mark
            // counts for the entry that follows, even with no blank line between them.
            if (starts_with(text, "#,") && text.find("fuzzy") != std::string_view::npos) {
                fuzzy = true;
            }
            return;
        }
        if (starts_with(text, "msgid ")) {
            entry.msgid = po_unescape(text.substr(6));
            part = Part::Id;
        } else if (starts_with(text, "msgstr[0] ")) {
            form_text(0) = po_unescape(text.substr(10));
            part = Part::Translation;
        } else if (starts_with(text, "msgstr ")) {
            form_text(0) = po_unescape(text.substr(7));
            part = Part::Translation;
        } else if (starts_with(text, "msgctxt ")) {
            part = Part::Context;
        } else if (starts_with(text, "msgid_plural ")) {
            entry.msgid_plural = po_unescape(text.substr(13));
            part = Part::Plural;
        } else if (starts_with(text, "msgstr[")) {
            start_other_form(text.substr(7));
        } else if (starts_with(text, "\"")) {
            continuation(po_unescape(text));
        }
    }

    // "N] value" of a msgstr[N] line with N other than 0.
    void start_other_form(std::string_view rest) {
        size_t index = 0;
        const char* last = rest.data() + rest.size();
        const auto [end, error] = std::from_chars(rest.data(), last, index);
        const std::string_view after(end, static_cast<size_t>(last - end));
        // The upper bound keeps a huge index from making form_text allocate that many strings.
        // Index 0 has its own branch in line(). Unknown makes continuation drop the quoted lines
        // that follow, which would otherwise be added to the form read before.
        if (error != std::errc{} || index == 0 || index > max_forms || !starts_with(after, "] ")) {
            part = Part::Unknown;
            return;
        }
        form = index;
        form_text(index) = po_unescape(after.substr(2));
        part = Part::OtherForm;
    }

    void continuation(const std::string& value) {
        switch (part) {
            case Part::Id:
                entry.msgid += value;
                break;
            case Part::Plural:
                entry.msgid_plural += value;
                break;
            case Part::Translation:
                form_text(0) += value;
                break;
            case Part::OtherForm:
                form_text(form) += value;
                break;
            case Part::Nothing:
            case Part::Context:
            case Part::Unknown:
                break;
        }
    }
};

}  // namespace

std::vector<PoEntry> parse_po_entries(std::string_view text) {
    Reader reader;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a line feed. It then takes all that is left, which ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        reader.line(trim(line));
    }
    // Text that ends without a blank line still has its last entry open.
    reader.end_entry();
    return std::move(reader.entries);
}

Catalogue parse_po(std::string_view text) {
    Catalogue catalogue;
    for (PoEntry& entry : parse_po_entries(text)) {
        // An entry without any msgstr gets an empty translation, for which tr gives the English
        // text.
        std::string translation = entry.msgstr.empty() ? std::string() : std::move(entry.msgstr[0]);
        catalogue.insert_or_assign(std::move(entry.msgid), std::move(translation));
    }
    return catalogue;
}

std::string po_unescape(std::string_view quoted) {
    const std::string_view s = trim(quoted);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return {};
    const std::string_view inner = s.substr(1, s.size() - 2);
    std::string value;
    value.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != '\\') {
            value += inner[i];
            continue;
        }
        // A lone backslash before the closing quote has nothing to escape and is dropped.
        if (i + 1 == inner.size())
            break;
        const char next = inner[++i];
        // Apart from n and t, an escaped character stands for itself, which covers the quote and
        // the backslash.
        value += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return value;
}

}  // namespace orilo::i18n
