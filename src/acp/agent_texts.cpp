/*
 * Turns errors, answers and the child's last stderr lines into the texts and outcomes that the
 * session puts into its events. Errors are sorted by what the user can do about them: sign in
 * again, check the connection or send the message again. describe_rpc_error serves turns and
 * setup_failure serves starts, and both name a read fault before any other cause. Most texts are
 * translated into the current language at the time of the call.
 */
#include "acp/agent_texts.h"

#include <array>

#include "acp/line_reader.h"
#include "i18n/tr.h"
#include "store/shown_text.h"
#include "store/text.h"

namespace orilo::acp {
namespace {

// Lower case for the keyword match below. The keywords and the digits are
// ASCII, so only characters whose lower case holds ASCII can change the
// outcome: A to Z, U+212A KELVIN SIGN (k) and U+0130 (i and a combining dot);
// every other character is kept as it is.
std::string lower_for_matching(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (text.substr(i, 3) == "\xE2\x84\xAA") {
            // Three bytes become one: i skips two here and the loop's own step skips the third.
            out += 'k';
            i += 2;
        } else if (text.substr(i, 2) == "\xC4\xB0") {
            out += "i\xCC\x87";
            i += 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Compares whole runs of digits and not parts of them. With "401" wanted, "http 401: denied"
// matches, while "14012" is one run of five digits and does not.
bool has_digit_run(std::string_view text, std::string_view wanted) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (text.substr(start, i - start) == wanted)
            return true;
    }
    return false;
}

// These must be in lower case, since they are searched for in text that lower_for_matching has
// already changed.
constexpr std::array<std::string_view, 7> kConnectionWords = {
    "connection error", "fetch failed", "econnrefused",   "enotfound",
    "etimedout",        "eai_again",    "socket hang up",
};

// The line break between the lines keeps a search from finding a phrase that is made up of the end
// of one line and the start of the next.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += lines[i];
    }
    return out;
}

}  // namespace

std::string read_fault_message(ReadFault fault) {
    switch (fault) {
        case ReadFault::NotUtf8:
            return i18n::tr(i18n::current_language(),
                            "orilo code sent a line that is not UTF-8 and was stopped. Send the "
                            "message again to restart it.");
        case ReadFault::LineTooLong:
            // The shift by 20 turns bytes into whole MiB: 3145728 >> 20 is 3.
            return i18n::trf(i18n::tr(i18n::current_language(),
                                      "orilo code sent a line longer than {} MiB and was stopped. "
                                      "Send the message again to restart it."),
                             std::to_string(kMaxLineBytes >> 20));
        // No fault gives an empty text, which child_exited() passes on as it is.
        case ReadFault::None:
            break;
    }
    return {};
}

std::string describe_rpc_error(const RpcError& error) {
    const RpcError::Remote* remote = error.as_remote();
    if (!remote && error.fault() != ReadFault::None)
        return read_fault_message(error.fault());
    if (!remote)
        return i18n::tr(
            i18n::current_language(),
            "orilo code stopped while answering. Send the message again to restart it.");
    const std::string message = lower_for_matching(remote->message);
    // The key is checked before the connection words, so "fetch failed: 401" asks the user to sign
    // in and not to check the network.
    if (has_digit_run(message, "401"))
        return i18n::tr(i18n::current_language(),
                        "Orilo refused the key of this computer. Sign in again.");
    for (std::string_view word : kConnectionWords) {
        if (message.find(word) != std::string::npos)
            return i18n::tr(i18n::current_language(),
                            "Orilo cannot be reached. Check your connection and try again.");
    }
    return i18n::tr(i18n::current_language(), "The answer failed. Try again in a moment.");
}

// Every successful answer other than a "cancelled" one counts as completed, also one that is no
// object or has no stopReason.
TurnOutcome turn_outcome(const ReplyResult& reply) {
    if (!reply.ok())
        return {TurnOutcome::Failed{describe_rpc_error(reply.error())}};
    const json& result = reply.value();
    if (result.is_object()) {
        auto reason = result.find("stopReason");
        if (reason != result.end() && reason->is_string() && *reason == "cancelled")
            return {TurnOutcome::Cancelled{}};
    }
    return {TurnOutcome::Completed{}};
}

std::string spawn_failure_message(const client::OriloBinary& binary, const std::error_code& error) {
    return i18n::trf(i18n::tr(i18n::current_language(), "Could not start {}: {}"),
                     binary.display_name(), error.message());
}

std::string last_non_blank_line(const std::vector<std::string>& tail) {
    // Goes from the newest line back: for "boom", a line of colour codes and an empty line, the
    // result is "boom".
    for (auto line = tail.rbegin(); line != tail.rend(); ++line) {
        // A line of colour codes alone says nothing.
        const std::string shown = text::client_text(*line);
        const std::string_view trimmed = text::trim(shown);
        if (!trimmed.empty())
            return std::string(trimmed);
    }
    return {};
}

// The causes are tried from the surest to the vaguest: a read fault, a hint to log in anywhere in
// the tail, the last line with text, and the error itself when the child wrote nothing of use. The
// flag is true only for the missing sign-in.
AgentEvent::StartFailed setup_failure(const std::vector<std::string>& tail, const RpcError& error) {
    if (error.fault() != ReadFault::None)
        return {read_fault_message(error.fault()), false};
    if (joined(tail).find("orilo login") != std::string::npos)
        return {i18n::tr(i18n::current_language(), "You are not signed in to Orilo."), true};
    const std::string line = last_non_blank_line(tail);
    if (!line.empty())
        return {i18n::trf(i18n::tr(i18n::current_language(), "orilo code did not start: {}"), line),
                false};
    return {i18n::trf(i18n::tr(i18n::current_language(), "orilo code did not start ({})."),
                      error.display()),
            false};
}

}  // namespace orilo::acp
