/*
 * Keeps the most recent stderr lines for display and cuts the raw byte stream into those lines.
 * LineSplitter holds the unfinished line between reads, while StderrTail guards its lines with a
 * mutex, so one thread can append while another takes a copy.
 */
#include "acp/stderr_tail.h"

#include "store/text.h"

namespace orilo::acp {
namespace {

std::string without_carriage_return(std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

}  // namespace

void StderrTail::append(std::string_view line) {
    if (line.size() > kMaxLineBytes) {
        // line[cut] is the first byte dropped. If a three-byte character starts at 16383, byte
        // 16384 is a continuation byte, so cut moves to 16383 and the whole character goes.
        std::size_t cut = kMaxLineBytes;
        // Not inside a character: back over at most three continuation bytes.
        for (int k = 0; k < 3 && cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80;
             ++k)
            --cut;
        line = line.substr(0, cut);
    }
    std::string decoded = text::to_text_lossy(line);
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(decoded));
    while (lines_.size() > kMaxLines)
        lines_.pop_front();
}

std::vector<std::string> StderrTail::lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

std::vector<std::string> LineSplitter::feed(std::string_view bytes) {
    std::vector<std::string> lines;
    for (;;) {
        const auto end = bytes.find('\n');
        if (end == std::string_view::npos)
            break;
        partial_.append(bytes.substr(0, end));
        lines.push_back(without_carriage_return(std::move(partial_)));
        // A moved-from string has no specified content, so it is cleared before the next line is
        // gathered.
        partial_.clear();
        bytes.remove_prefix(end + 1);
    }
    partial_.append(bytes);
    return lines;
}

std::optional<std::string> LineSplitter::finish() {
    if (partial_.empty())
        return std::nullopt;
    std::string last = without_carriage_return(std::move(partial_));
    partial_.clear();
    return last;
}

std::optional<std::string> LineSplitter::take_long_start(std::size_t limit) {
    if (partial_.size() <= limit)
        return std::nullopt;
    const std::size_t held_back = partial_.back() == '\r' ? 1 : 0;
    std::string start = partial_.substr(0, partial_.size() - held_back);
    // A held-back carriage return stays in partial_, where feed can still drop it if a line feed
    // comes next.
    partial_.erase(0, start.size());
    return start;
}

}  // namespace orilo::acp
