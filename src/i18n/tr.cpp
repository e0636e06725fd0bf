/*
 * Looks up translations and fills in their placeholders. tr searches the catalogue of the given
 * language by the exact English text and falls back to that text, so a lookup cannot fail;
 * fill_placeholders then works on whatever tr returned.
 */
#include "i18n/tr.h"

#include <map>
#include <string>

#include "i18n/po.h"

namespace orilo::i18n {

namespace {

using Catalogues = std::map<std::string, Catalogue, std::less<>>;

// Built once, on the first lookup by any thread, and never changed afterwards.
const Catalogues& catalogues() {
    static const Catalogues all{{"es", parse_po(embedded_catalogue())}};
    return all;
}

// The result, command included, is the key that tr looks up, so a translation is found only if the
// catalogue's English text holds the same command.
std::string install_text(std::string_view before, std::string_view after) {
    std::string text(before);
    text += '`';
    text += install_command();
    text += '`';
    text += after;
    return text;
}

}  // namespace

std::string tr(std::string_view language, std::string_view english) {
    // English has no catalogue: its texts are the keys.
    if (language == LANGUAGES[0].code)
        return std::string(english);
    const Catalogues& all = catalogues();
    if (const auto catalogue = all.find(language); catalogue != all.end()) {
        // An empty translation counts as a missing one.
        if (const auto entry = catalogue->second.find(english);
            entry != catalogue->second.end() && !entry->second.empty()) {
            return entry->second;
        }
    }
    return std::string(english);
}

std::string fill_placeholders(std::string_view templ, std::span<const std::string> values) {
    std::string out;
    out.reserve(templ.size());
    size_t next = 0;
    for (size_t at = templ.find("{}"); at != std::string_view::npos; at = templ.find("{}")) {
        out += templ.substr(0, at);
        if (next < values.size()) {
            out += values[next++];
        } else {
            out += "{}";
        }
        // The template shrinks past each placeholder and values go straight to out, so a "{}"
        // inside a value is not filled again.
        templ.remove_prefix(at + 2);
    }
    out += templ;
    return out;
}

std::string too_old_text() {
    return install_text("This orilo code is too old for Orilo Dozoduv. Update it with ", ".");
}

std::string not_installed_text() {
    return install_text("orilo code is not installed. Install it with ",
                        ", or set its path in Settings.");
}

}  // namespace orilo::i18n
