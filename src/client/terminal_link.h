#pragma once

// Installing the shipped client for the terminal and linking the `orilo` command.

#include <asio.hpp>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "client/terminal_link_report.h"
#include "client/terminal_link_steps.h"

namespace orilo::client {

// Not present when nothing is at the path (a dangling link counts as present).
asio::awaitable<InstalledClient> installed_version(std::filesystem::path path);

// The login shell's PATH (SHELL -l -i -c, at most 5 s), else the environment's.
asio::awaitable<std::string> login_shell_path();

// One run, start to end.
asio::awaitable<TerminalLinkReport> run_terminal_link(std::filesystem::path shipped_folder,
                                                      TerminalLinkDirs dirs);

// Called on a worker thread; the caller's sink posts to the main thread.
using TerminalLinkSink = std::function<void(TerminalLinkReport)>;

// Runs one after another, in the order started: two runs at once would move
// each other's entries and share staging names. Each run posts its own report.
asio::awaitable<void> terminal_link_task(std::filesystem::path shipped_folder,
                                         TerminalLinkDirs dirs, TerminalLinkSink post);

}  // namespace orilo::client
