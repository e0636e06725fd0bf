/*
 * Checks how a host name gets its ASCII form label by label, and how one label's code points
 * become Punycode. The table runs whole hosts, while the plain tests call the encoder directly,
 * whose result has no "xn--" prefix.
 */
#include "markdown/ascii_host.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orilo::markdown {
namespace {

struct HostCase {
    std::string host;
    std::string ascii;
};

class AsciiHost : public ::testing::TestWithParam<HostCase> {};

TEST_P(AsciiHost, EncodesLabelsThatAreNotAscii) {
    EXPECT_EQ(ascii_host(GetParam().host), GetParam().ascii);
}

// An ASCII label keeps its case, but an encoded one comes out in lower case, as the B of the third
// host shows. Ideographic and full-width dots separate labels too and become ".". A label with a
// broken UTF-8 byte stays as it is, and the label after it is still encoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, AsciiHost,
    ::testing::Values(HostCase{"Bank.Example", "Bank.Example"},
                      HostCase{"b\u0430nk.example", "xn--bnk-6cd.example"},
                      HostCase{"B\u00FCcher.example", "xn--bcher-kva.example"},
                      HostCase{"shop.m\u00FCnchen", "shop.xn--mnchen-3ya"},
                      HostCase{"\u4F8B\u3048.\u30C9\u30E1\u30A4\u30F3\u540D\u4F8B",
                               "xn--r8jz45g.xn--eckwd4c7cu47r2wf"},
                      HostCase{"bank\u3002example\uFF0Enet\uFF61org", "bank.example.net.org"},
                      HostCase{"b\xFFnk.b\u0430nk", "b\xFFnk.xn--bnk-6cd"}, HostCase{"", ""}));

// The samples of RFC 3492, section 7.1, with their mixed case kept.
TEST(Punycode, EncodesTheSamples) {
    EXPECT_EQ(
        punycode({U'3', U'\u5E74', U'B', U'\u7D44', U'\u91D1', U'\u516B', U'\u5148', U'\u751F'}),
        "3B-ww4c5e180e575a65lsy2b");
    EXPECT_EQ(punycode({0x0644, 0x064A, 0x0647, 0x0645, 0x0627, 0x0628, 0x062A, 0x0643, 0x0644,
                        0x0645, 0x0648, 0x0634, 0x0639, 0x0631, 0x0628, 0x064A, 0x061F}),
              "egbpdaj6bu4bxfgehfvwxn");
    // With nothing left to encode, the delimiter after the literal characters still stays.
    EXPECT_EQ(punycode({U'a', U'b', U'c'}), "abc-");
}

TEST(Punycode, RefusesALabelTooLongToEncodeInTime) {
    // The limit is inclusive: exactly kLongestEncodedLabel code points still encode.
    EXPECT_EQ(punycode(std::vector<char32_t>(kLongestEncodedLabel + 1, 0xE9)), std::nullopt);
    EXPECT_NE(punycode(std::vector<char32_t>(kLongestEncodedLabel, 0xE9)), std::nullopt);
    // Left as written, so its characters are still shown as themselves.
    const std::string label = "\u00E9" + std::string(kLongestEncodedLabel, 'x');
    EXPECT_EQ(ascii_host(label + ".example"), label + ".example");
}

}  // namespace
}  // namespace orilo::markdown
