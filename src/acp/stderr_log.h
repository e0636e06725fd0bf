#pragma once

// Copies the agent client's standard error into the shared log file and the
// session's tail.

#include <asio.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "acp/stderr_tail.h"
#include "runtime/oneshot.h"
#include "runtime/result.h"

namespace orilo::acp {

class SharedLogFile;

// The log, opened for appending and created when missing, with its folder.
// Every session appends to the same file, each line whole: while one session writes a line
// too long to hold in pieces, the lines of the others wait for its end.
class AgentLog {
  public:
    // A log that could not be opened writes nothing.
    static AgentLog open(const std::filesystem::path& path);
    AgentLog() = default;
    AgentLog(AgentLog&& other) noexcept = default;
    AgentLog& operator=(AgentLog&& other) noexcept;
    ~AgentLog();

    bool is_open() const { return file_ != nullptr; }
    // A whole line, or the end of one given in pieces: its bytes as they came, then a line
    // feed. A failed write is dropped.
    void append_line(std::string_view line);
    // The next piece of a line too long to hold, as it came, with nothing added.
    void append_piece(std::string_view bytes);

  private:
    AgentLog(std::shared_ptr<SharedLogFile> file, std::uint64_t writer)
        : file_(std::move(file)), writer_(writer) {}
    void close();

    std::shared_ptr<SharedLogFile> file_;
    std::uint64_t writer_ = 0;
};

// Reads the pipe to its end: every line goes to the log byte for byte and to
// the tail decoded. Dropping `done` when it ends tells the session.
asio::awaitable<void> stderr_loop(asio::posix::stream_descriptor pipe,
                                  std::optional<std::filesystem::path> log_path,
                                  std::shared_ptr<StderrTail> tail, OneShotSender<Unit> done);

}  // namespace orilo::acp
