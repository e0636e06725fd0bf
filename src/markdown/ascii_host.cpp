/*
 * Turns a host name into its ASCII form, label by label. ascii_host decodes the UTF-8 text, splits
 * it at full stops and gives each label to ascii_label, which passes those with non-ASCII
 * characters to punycode and puts "xn--" before the result. A label that cannot be decoded or
 * encoded is copied as it was, so the result may still hold non-ASCII bytes.
 */
#include "markdown/ascii_host.h"

#include <cstdint>
#include <limits>

#include "store/text.h"

namespace orilo::markdown {
namespace {

// The parameters that RFC 3492 sets for Punycode. Decoders use the same ones, so they cannot be
// tuned.
constexpr std::uint32_t kBase = 36;
constexpr std::uint32_t kTMin = 1;
constexpr std::uint32_t kTMax = 26;
constexpr std::uint32_t kSkew = 38;
constexpr std::uint32_t kDamp = 700;
constexpr std::uint32_t kInitialBias = 72;
constexpr std::uint32_t kInitialN = 0x80;

// Takes 0 to 35: 0 is 'a', 25 is 'z', 26 is '0' and 35 is '9'.
char digit(std::uint32_t d) {
    return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

// Sets the bias for the next number from the size of the last one, so that numbers of similar size
// take few digits. The first delta is usually far larger than later ones and is damped more.
std::uint32_t adapt(std::uint32_t delta, std::uint32_t points, bool first) {
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > ((kBase - kTMin) * kTMax) / 2) {
        delta /= kBase - kTMin;
        k += kBase;
    }
    return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

// Full stops that a browser reads as ".": ideographic, fullwidth and halfwidth ideographic.
bool is_full_stop(char32_t c) {
    return c == '.' || c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}

char32_t ascii_lower(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// An ASCII label stays as written.
std::string ascii_label(std::string_view raw, const std::vector<char32_t>& label) {
    for (const char32_t c : label) {
        if (c >= 0x80) {
            const std::optional<std::string> encoded = punycode(label);
            return encoded ? "xn--" + *encoded : std::string(raw);
        }
    }
    return std::string(raw);
}

}  // namespace

// RFC 3492, section 6.3.
std::optional<std::string> punycode(const std::vector<char32_t>& label) {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    // Each character adds at least one to the output, so a longer label could not get shorter. The
    // limit also bounds the repeated scans below.
    if (label.size() > kLongestEncodedLabel)
        return std::nullopt;
    std::string out;
    for (const char32_t c : label) {
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
    }
    const auto basic = static_cast<std::uint32_t>(out.size());
    if (basic > 0)
        out.push_back('-');
    std::uint32_t n = kInitialN;
    std::uint32_t delta = 0;
    std::uint32_t bias = kInitialBias;
    // Each round handles the smallest character not yet written, at all its places. delta counts
    // the positions a decoder steps over before the next insertion.
    for (std::uint32_t handled = basic; handled < label.size();) {
        char32_t next = std::numeric_limits<char32_t>::max();
        for (const char32_t c : label) {
            if (c >= n && c < next)
                next = c;
        }
        // Tested by division, because the product added next could itself overflow.
        if (next - n > (kMax - delta) / (handled + 1))
            return std::nullopt;
        delta += (next - n) * (handled + 1);
        n = next;
        for (const char32_t c : label) {
            if (c < n && ++delta == 0)
                return std::nullopt;
            if (c != n)
                continue;
            // Writes delta as digits of varying base, lowest first. For "bücher", "bcher-" is out
            // already and delta is (252 - 128) * 6 + 1 = 745. The thresholds 1, 1 and 26 give the
            // digits 10, 21 and 0, so the result is "bcher-kva".
            std::uint32_t q = delta;
            for (std::uint32_t k = kBase;; k += kBase) {
                const std::uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
                if (q < t)
                    break;
                out.push_back(digit(t + (q - t) % (kBase - t)));
                q = (q - t) / (kBase - t);
            }
            out.push_back(digit(q));
            bias = adapt(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return out;
}

std::string ascii_host(std::string_view host) {
    std::string out;
    std::vector<char32_t> label;
    std::size_t label_start = 0;
    bool valid = true;
    const auto end_label = [&](std::size_t end) {
        const std::string_view raw = host.substr(label_start, end - label_start);
        out += valid ? ascii_label(raw, label) : std::string(raw);
        label.clear();
        valid = true;
    };
    std::size_t i = 0;
    while (i < host.size()) {
        const text::DecodedScalar d = text::decode_scalar(host.substr(i));
        const std::size_t length =
            d.length == 0 ? text::invalid_sequence_length(host.substr(i)) : d.length;
        if (d.length != 0 && is_full_stop(d.value)) {
            end_label(i);
            out.push_back('.');
            label_start = i + length;
        } else if (d.length == 0) {
            // One bad sequence keeps its whole label as written; the other labels are still
            // encoded.
            valid = false;
        } else {
            // The lower case shows only in encoded labels: "Bücher" gives "xn--bcher-kva", but
            // "Example" stays as it is.
            label.push_back(ascii_lower(d.value));
        }
        i += length;
    }
    // No full stop follows the last label. After a trailing one the label is empty and adds
    // nothing.
    end_label(host.size());
    return out;
}

}  // namespace orilo::markdown
