/*
 * Returns English texts as given and fills "{}" placeholders in templates by position.
 */
#include "client/translate.h"

// Stand-in until the translation module lands: English only.

namespace orilo::client {

std::string language_now() {
    return "en";
}

std::string tr_now(std::string_view english) {
    return std::string(english);
}

std::string trf_now(std::string_view english, const std::vector<std::string>& values) {
    std::string out;
    std::size_t next = 0;
    auto rest = english;
    while (true) {
        auto at = rest.find("{}");
        if (at == std::string_view::npos)
            break;
        out.append(rest.substr(0, at));
        // A placeholder beyond the last value stays as text: "{} of {}" with only "3" gives "3 of
        // {}". Inserted values are not searched for "{}".
        if (next < values.size()) {
            out += values[next++];
        } else {
            out += "{}";
        }
        rest.remove_prefix(at + 2);
    }
    out.append(rest);
    return out;
}

}  // namespace orilo::client
