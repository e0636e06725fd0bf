#pragma once

// The client's account subcommands: status, sign-in and sign-out.

#include <asio.hpp>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/account_events.h"
#include "client/account_status.h"
#include "client/orilo_binary.h"
#include "runtime/oneshot.h"
#include "runtime/process.h"
#include "runtime/result.h"

namespace orilo::client {

// The client with its prefix arguments and the two arguments, ORILO_LANG of the
// interface language, standard input empty, standard output and error piped.
Command account_command(const OriloBinary& binary, std::string_view subcommand,
                        std::string_view option);

// How long the status and sign-out commands may take.
inline constexpr std::chrono::milliseconds account_time_limit = std::chrono::seconds(45);

namespace account {

// "estado --json".
asio::awaitable<Result<AccountStatus, AccountError>> query_status(
    OriloBinary binary, std::chrono::milliseconds limit = account_time_limit);

}  // namespace account

// Called on a worker thread; the caller's sink posts to the main thread.
using SignInSink = std::function<void(SignInEvent)>;
// A value sent, or the sender dropped, cancels the sign-in.
using SignInCancel = OneShotReceiver<Unit>;

// "login --json": reports the address and then the outcome while the client runs.
asio::awaitable<void> sign_in_task(OriloBinary binary, SignInCancel cancel, SignInSink post);

using SignOutSink = std::function<void(SignOutResult)>;

// "salir --json"; a client that hangs is stopped at the limit like the status command.
asio::awaitable<void> sign_out_task(OriloBinary binary, SignOutSink post,
                                    std::chrono::milliseconds limit = account_time_limit);

}  // namespace orilo::client
