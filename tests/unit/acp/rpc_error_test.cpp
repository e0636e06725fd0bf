/*
 * Pins the two texts of an RpcError: display for messages, and debug, which quotes and escapes the
 * message.
 */
#include "acp/rpc_error.h"

#include <gtest/gtest.h>

namespace orilo::acp {
namespace {

TEST(RpcError, DisplayAndDebugForms) {
    EXPECT_EQ(RpcError::closed().display(), "the runtime connection is closed");
    EXPECT_EQ(RpcError::closed().debug(), "Closed");
    EXPECT_EQ(RpcError::remote(-32000, "timeout").display(), "timeout (-32000)");
    EXPECT_EQ(RpcError::remote(-32000, "timeout").debug(),
              "Remote { code: -32000, message: \"timeout\" }");
    static const char kTricky[] = "a\"b\\c\nd\re\tf\0g\x1b ñ\x7f";
    // The length is passed because the text holds a zero byte, where a plain C string would end;
    // the minus one drops the terminator.
    EXPECT_EQ(RpcError::remote(4, std::string(kTricky, sizeof kTricky - 1)).debug(),
              "Remote { code: 4, message: \"a\\\"b\\\\c\\nd\\re\\tf\\0g\\u{1b} ñ\\u{7f}\" }");
    // These two bytes encode U+0085, a control character, so it is escaped while ñ is not.
    EXPECT_EQ(RpcError::remote(1, "\xC2\x85").debug(), "Remote { code: 1, message: \"\\u{85}\" }");
}

}  // namespace
}  // namespace orilo::acp
