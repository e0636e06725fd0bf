/*
 * Runs the client with `--version`, captures its standard output within a time limit and parses
 * the version from it, trying again while the program file is still being written.
 */
#include "client/version_probe.h"

#include <cerrno>
#include <chrono>

#include "client/client_version.h"
#include "runtime/process.h"
#include "store/text.h"

namespace orilo::client {
namespace {

constexpr auto probe_limit = std::chrono::seconds(20);
constexpr int max_busy_retries = 5;

bool is_text_file_busy(const std::error_code& error) {
    return error == std::errc::text_file_busy;
}

}  // namespace

asio::awaitable<std::optional<std::string>> probe_orilo_version(OriloBinary binary) {
    Command command;
    command.program = binary.program;
    command.args = binary.prefix_args;
    command.args.push_back("--version");
    command.env = {{"ORILO_LANG", "en"}};
    command.stdin_mode = Stdio::Null;

    for (int retries = 0;;) {
        auto captured = co_await capture_output(command, probe_limit);
        if (captured.ok())
            co_return parse_client_version(text::to_text_lossy(captured->out));
        const auto& failure = captured.error();
        // Only a failed start with this one error is worth another try; a timeout or another
        // failure ends the probe at once.
        if (failure.kind != CaptureError::SpawnFailed || !is_text_file_busy(failure.error) ||
            retries >= max_busy_retries) {
            co_return std::nullopt;
        }
        // Counted before the pause, so the first wait is 20 ms and not 0. When the sixth start
        // fails, retries is 5 and the probe gives up.
        ++retries;
        asio::steady_timer pause(co_await asio::this_coro::executor,
                                 std::chrono::milliseconds(20 * retries));
        co_await pause.async_wait(asio::use_awaitable);
    }
}

}  // namespace orilo::client
