#include "store/peek_settings.h"

#include <cstddef>

#include "store/json_codec.h"
#include "store/unreadable.h"

namespace orilo {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim_end(std::string_view s) {
    while (!s.empty() && is_space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Where the top-level member "settings" begins its value, or npos. We write it last; reading
// back from the end, the first `"settings"` whose quote is not escaped and that a colon follows
// is a member's name, since in valid JSON a string value is never followed by a colon. No record
// inside the state has a member of that name.
std::size_t settings_value_at(std::string_view bytes) {
    constexpr std::string_view name = "\"settings\"";
    std::size_t at = bytes.rfind(name);
    while (at != std::string_view::npos) {
        std::size_t slashes = 0;
        while (slashes < at && bytes[at - 1 - slashes] == '\\')
            ++slashes;
        std::size_t next = at + name.size();
        while (next < bytes.size() && is_space(bytes[next]))
            ++next;
        if (slashes % 2 == 0 && next < bytes.size() && bytes[next] == ':')
            return next + 1;
        if (at == 0)
            break;
        at = bytes.rfind(name, at - 1);
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<Settings> peek_settings_in(std::string_view bytes) {
    const std::size_t value_at = settings_value_at(bytes);
    if (value_at == std::string_view::npos)
        return std::nullopt;
    // The settings, then the close of the whole object.
    std::string_view value = trim_end(bytes.substr(value_at));
    if (value.empty() || value.back() != '}')
        return std::nullopt;
    value.remove_suffix(1);
    auto settings = decode_settings(value);
    if (!settings)
        return std::nullopt;
    return std::move(settings).value();
}

std::optional<Settings> peek_settings(const std::filesystem::path& state_file) {
    FileBytes file = read_file_bytes(state_file);
    if (file.state == FileBytes::State::Missing)
        return Settings{};
    if (file.state != FileBytes::State::Read)
        return std::nullopt;
    return peek_settings_in(file.bytes);
}

}  // namespace orilo
