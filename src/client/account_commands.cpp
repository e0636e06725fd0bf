/*
 * Runs the account subcommands of the client program as child processes and turns their JSON lines
 * into results or events. Status and sign out collect the whole output within a time limit through
 * run_for_events. Sign in reads line by line instead, because the address to open must reach the
 * user while the child still runs, and it can be cancelled at each wait. Failures reach the caller
 * as translated text.
 */
#include "client/account_commands.h"

#include <asio/experimental/awaitable_operators.hpp>
#include <chrono>

#include "i18n/tr.h"
#include "store/shown_text.h"
#include "store/text.h"

using nlohmann::json;

namespace orilo::client {
namespace {

std::string could_not_run(const OriloBinary& binary, const std::error_code& error) {
    return i18n::trf(i18n::tr(i18n::current_language(), "Could not run {}: {}"),
                     binary.display_name(), error.message());
}

std::string did_not_answer() {
    return i18n::tr(i18n::current_language(), "orilo code did not answer.");
}

// Runs an account command to its end, within the time limit.
asio::awaitable<Result<std::vector<json>, AccountError>> run_for_events(
    const OriloBinary& binary, std::string_view subcommand, std::chrono::milliseconds limit) {
    // Named first: GCC 12 mishandles temporaries inside a co_await expression.
    auto command = account_command(binary, subcommand, "--json");
    auto captured = co_await capture_output(std::move(command), limit);
    if (!captured.ok()) {
        // A timeout gets its own text; other capture failures carry the system's error message.
        const auto& failure = captured.error();
        if (failure.kind == CaptureError::TimedOut) {
            co_return fail(AccountError::with_message(did_not_answer()));
        }
        co_return fail(AccountError::with_message(could_not_run(binary, failure.error)));
    }
    co_return read_event_lines(captured->out, captured->err);
}

std::string text_member(const json& object, const char* name) {
    // A missing member and one that is not a string both give an empty text, so an event lacking
    // its detail is still posted.
    auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

// One line of standard output, without its line end; none at the end of the output.
asio::awaitable<std::optional<std::string>> read_line(asio::posix::stream_descriptor& pipe,
                                                      std::string& buffer) {
    std::error_code error;
    // `length` counts the line feed, and the read may bring in more than one line. With "ok\nnext"
    // in the buffer it is 3: the line is "ok" and "next" stays for the following call, so the
    // caller must pass the same buffer each time.
    auto length = co_await asio::async_read_until(pipe, asio::dynamic_buffer(buffer), '\n',
                                                  asio::redirect_error(asio::use_awaitable, error));
    // A cancelled read must not pass for the end of the output, or a half-read line would be
    // returned as the last one.
    if (error == asio::error::operation_aborted)
        throw asio::system_error(error);
    std::string line;
    if (!error) {
        line = buffer.substr(0, length - 1);
        buffer.erase(0, length);
    } else if (!buffer.empty()) {
        line = std::move(buffer);  // a last line without a line feed
        buffer.clear();
    } else {
        co_return std::nullopt;
    }
    // Lines ended by a carriage return and line feed lose both.
    if (line.ends_with('\r'))
        line.pop_back();
    co_return line;
}

enum class LineOutcome { Go, Stop };

// Posts what one output line reports. Stop means the line is not JSON, and the caller then gives
// up on the client; blank lines, JSON that is no object and unknown events are skipped. `ended` is
// set when the outcome has been posted, but reading goes on.
LineOutcome handle_sign_in_line(std::string_view line, bool& ended, const SignInSink& post) {
    if (text::trim(line).empty())
        return LineOutcome::Go;
    // The parser would skip a leading byte order mark by itself; here such a line counts as not
    // being JSON. The `false` makes a parse error a discarded value, not an exception.
    auto value = line.starts_with("\xEF\xBB\xBF") ? json(json::value_t::discarded)
                                                  : json::parse(line, nullptr, false);
    if (value.is_discarded())
        return LineOutcome::Stop;
    if (!value.is_object())
        return LineOutcome::Go;
    auto kind = value.find("event");
    if (kind == value.end() || !kind->is_string())
        return LineOutcome::Go;
    const auto& name = kind->get_ref<const std::string&>();
    if (name == "authorize_url") {
        post({SignInEvent::Kind::AuthorizeUrl, text_member(value, "url")});
    } else if (name == "logged_in") {
        ended = true;
        post({SignInEvent::Kind::SignedIn, text_member(value, "email")});
    } else if (name == "error") {
        ended = true;
        post({SignInEvent::Kind::Failed, text::client_text(text_member(value, "message"))});
    }
    return LineOutcome::Go;
}

}  // namespace

Command account_command(const OriloBinary& binary, std::string_view subcommand,
                        std::string_view option) {
    Command command;
    command.program = binary.program;
    // The binary's own leading arguments come before the subcommand: with a prefix of "x", the
    // child gets "x login --json".
    command.args = binary.prefix_args;
    command.args.emplace_back(subcommand);
    command.args.emplace_back(option);
    // Any language other than Spanish asks the client for English.
    command.env = {{"ORILO_LANG", i18n::current_language() == "es" ? "es" : "en"}};
    // With no input to read, a client that prompts gets an end of file and does not hang.
    command.stdin_mode = Stdio::Null;
    command.stdout_mode = Stdio::Pipe;
    command.stderr_mode = Stdio::Pipe;
    return command;
}

namespace account {

asio::awaitable<Result<AccountStatus, AccountError>> query_status(OriloBinary binary,
                                                                  std::chrono::milliseconds limit) {
    auto events = co_await run_for_events(binary, "estado", limit);
    if (!events.ok())
        co_return fail(std::move(events).error());
    co_return account_status_from_events(*events);
}

}  // namespace account

// The arguments are taken by value, so the coroutine's frame owns them across every suspension.
asio::awaitable<void> sign_in_task(OriloBinary binary, SignInCancel cancel, SignInSink post) {
    using namespace asio::experimental::awaitable_operators;
    auto command = account_command(binary, "login", "--json");
    // Nobody reads its standard error: a pipe would fill and block a chatty client.
    command.stderr_mode = Stdio::Null;
    auto started = spawn_process(co_await asio::this_coro::executor, command);
    if (!started.ok()) {
        post({SignInEvent::Kind::Failed, could_not_run(binary, started.error())});
        co_return;
    }
    Child child = std::move(started).value();
    if (!child.stdout_pipe) {
        post({SignInEvent::Kind::Failed,
              i18n::tr(i18n::current_language(), "orilo code has no output")});
        co_return;
    }

    bool ended = false;
    std::string buffer;
    while (true) {
        // Whichever finishes first cancels the other; index 0 is a line or the end of the output,
        // index 1 the cancel. `buffer` lives outside the loop to carry the bytes read past a line.
        auto next = co_await (read_line(*child.stdout_pipe, buffer) || cancel.wait_ready());
        if (next.index() == 1) {
            child.kill();
            // Waiting after the kill lets the child be gone before the task ends. A cancel posts
            // nothing, since the caller asked for it.
            co_await child.wait();
            co_return;
        }
        auto line = std::get<0>(std::move(next));
        // The end of the output and a line that is not valid UTF-8 both lead to the wait for the
        // exit below.
        if (!line || !text::is_valid_utf8(*line))
            break;
        if (handle_sign_in_line(*line, ended, post) == LineOutcome::Stop) {
            child.kill();
            co_await child.wait();
            post({SignInEvent::Kind::Failed, too_old_text()});
            co_return;
        }
    }

    // The output has ended; a cancel still stops a client that lingers.
    auto exit = co_await (child.wait() || cancel.wait_ready());
    if (exit.index() == 1) {
        child.kill();
        co_await child.wait();
        co_return;
    }
    // An exit is a failure of its own only when neither "logged_in" nor "error" came before it;
    // otherwise the user would get a second outcome.
    if (!ended) {
        post({SignInEvent::Kind::Failed,
              i18n::trf(i18n::tr(i18n::current_language(), "The sign in stopped ({}). {}"),
                        std::get<0>(exit).describe(), too_old_text())});
    }
}

asio::awaitable<void> sign_out_task(OriloBinary binary, SignOutSink post,
                                    std::chrono::milliseconds limit) {
    auto events = co_await run_for_events(binary, "salir", limit);
    if (!events.ok()) {
        post(fail(std::move(events).error()));
        co_return;
    }
    // Stays empty when no event has a text message, and the sign out is then posted as a success
    // without one. The first message found wins.
    std::optional<std::string> message;
    for (const auto& event : *events) {
        if (auto it = event.find("message"); it != event.end() && it->is_string()) {
            message = text::client_text(it->get_ref<const std::string&>());
            break;
        }
    }
    post(std::move(message));
}

}  // namespace orilo::client
