/*
 * Picks the version word out of the client's output and puts versions in order.
 * parse_client_version checks only the first character of the word; compare_versions has
 * version_parts split both arguments and reads malformed numbers as 0, so it gives an order for
 * any text instead of failing.
 */
#include "client/client_version.h"

#include <algorithm>
#include <charconv>

#include "store/text.h"

namespace orilo::client {
namespace {

constexpr std::string_view client_prefix = "orilo code ";

// A piece with a non-digit, or one too large for 64 bits, counts as 0 as a whole: "1.x.2" reads as
// 1, 0, 2.
std::uint64_t number_or_zero(std::string_view piece) {
    if (piece.empty())
        return 0;
    if (!std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size())
        return 0;
    return value;
}

}  // namespace

std::optional<std::string> parse_client_version(std::string_view output) {
    // Only the leading white space is skipped.
    auto trimmed = text::trim(output);
    // The trimmed view points into output, so the distance between the two starts is the length of
    // the leading white space.
    auto text = trimmed.empty()
                    ? trimmed
                    : output.substr(static_cast<std::size_t>(trimmed.data() - output.data()));
    if (!text.starts_with(client_prefix))
        return std::nullopt;
    auto words = text::split_white_space(text.substr(client_prefix.size()));
    if (words.empty())
        return std::nullopt;
    auto word = words.front();
    if (word.front() < '0' || word.front() > '9')
        return std::nullopt;
    return std::string(word);
}

VersionParts version_parts(std::string_view version) {
    // The "+" part goes first because it may hold a dash itself: "1.2.0+a-b" has no pre-release.
    if (auto plus = version.find('+'); plus != std::string_view::npos) {
        version = version.substr(0, plus);
    }
    VersionParts parts;
    auto core = version;
    if (auto dash = version.find('-'); dash != std::string_view::npos) {
        core = version.substr(0, dash);
        parts.pre_release = std::string(version.substr(dash + 1));
    }
    while (true) {
        auto dot = core.find('.');
        // Without a further dot the count is npos and takes the whole rest, so even an empty
        // version yields one number, 0.
        parts.numbers.push_back(number_or_zero(core.substr(0, dot)));
        if (dot == std::string_view::npos)
            break;
        core.remove_prefix(dot + 1);
    }
    return parts;
}

std::strong_ordering compare_versions(std::string_view a, std::string_view b) {
    auto pa = version_parts(a);
    auto pb = version_parts(b);
    // Vectors of different length would not compare equal; padding to at least three numbers makes
    // "1.2" equal to "1.2.0".
    auto length = std::max({pa.numbers.size(), pb.numbers.size(), std::size_t{3}});
    pa.numbers.resize(length, 0);
    pb.numbers.resize(length, 0);
    if (auto order = pa.numbers <=> pb.numbers; order != 0)
        return order;
    if (pa.pre_release && pb.pre_release) {
        return std::string_view(*pa.pre_release).compare(*pb.pre_release) <=> 0;
    }
    // With equal numbers a pre-release comes before its release: "1.2.0-rc.1" is less than
    // "1.2.0".
    if (pa.pre_release)
        return std::strong_ordering::less;
    if (pb.pre_release)
        return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

}  // namespace orilo::client
