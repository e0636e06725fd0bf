#pragma once

// The last lines the agent's client wrote to its standard error, kept for the
// messages of failed starts and exits.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orilo::acp {

class StderrTail {
  public:
    static constexpr std::size_t kMaxLines = 60;

    // Keeps a copy of the line, invalid UTF-8 replaced by U+FFFD; the oldest
    // line goes once more than kMaxLines are kept.
    void append(std::string_view line);
    // Oldest first.
    std::vector<std::string> lines() const;

  private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

// Cuts a byte stream into lines at line feeds, dropping a carriage return
// right before one. Bytes are kept as they are.
class LineSplitter {
  public:
    // The lines completed by `bytes`.
    std::vector<std::string> feed(std::string_view bytes);
    // At the end of the stream: the last line when it had no line feed.
    std::optional<std::string> finish();

  private:
    std::string partial_;
};

}  // namespace orilo::acp
