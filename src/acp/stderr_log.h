#pragma once

// Copies the agent client's standard error into the shared log file and the
// session's tail.

#include <asio.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "acp/stderr_tail.h"
#include "runtime/oneshot.h"
#include "runtime/result.h"

namespace orilo::acp {

// The log, opened for appending and created when missing, with its folder.
// Every session appends to the same file, a whole line per write.
class AgentLog {
  public:
    // A log that could not be opened writes nothing.
    static AgentLog open(const std::filesystem::path& path);
    AgentLog() = default;
    AgentLog(AgentLog&& other) noexcept;
    AgentLog& operator=(AgentLog&& other) noexcept;
    ~AgentLog();

    bool is_open() const { return fd_ >= 0; }
    // The line's bytes as they came, then a line feed. A failed write is dropped.
    void append_line(std::string_view line);
    // Bytes as they came, with nothing added.
    void append(std::string_view bytes);

  private:
    explicit AgentLog(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Reads the pipe to its end: every line goes to the log byte for byte and to
// the tail decoded. Dropping `done` when it ends tells the session.
asio::awaitable<void> stderr_loop(asio::posix::stream_descriptor pipe,
                                  std::optional<std::filesystem::path> log_path,
                                  std::shared_ptr<StderrTail> tail, OneShotSender<Unit> done);

}  // namespace orilo::acp
