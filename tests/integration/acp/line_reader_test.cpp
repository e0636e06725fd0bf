#include "acp/line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/worker_runtime.h"
#include "support/run_sync.h"

namespace orilo::acp {
namespace {

using orilo::testing::run_sync;

struct Read {
    std::vector<std::string> lines;
    bool too_long = false;
};

// Feeds `bytes` through a real pipe to a reader with the cap and takes every line until the
// end of the stream or a line past the cap.
Read read_through_pipe(const std::string& bytes, std::size_t max_line = kMaxLineBytes) {
    WorkerRuntime runtime;
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::thread writer([&, out = fds[1]] {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::close(out);
    });
    asio::posix::stream_descriptor stream(runtime.executor(), fds[0]);
    Read read = run_sync(runtime, [&]() -> asio::awaitable<Read> {
        LineReader reader(stream, max_line);
        Read out;
        for (;;) {
            while (auto line = reader.take_line())
                out.lines.emplace_back(*line);
            if (reader.too_long() || reader.ended())
                break;
            if (!reader.read_now())
                co_await reader.read_when_ready();
        }
        out.too_long = reader.too_long();
        co_return out;
    }());
    stream.close();  // the writer may wait on a reader that has stopped
    writer.join();
    return read;
}

TEST(LineReader, ALineIsCappedWithOrWithoutItsLineFeed) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        bool too_long;
    } cases[] = {
        // Every byte before the line feed counts, a carriage return too.
        {"at the cap", std::string(99, 'a') + "\r\nb\n", {std::string(99, 'a'), "b"}, false},
        {"past the cap in one read", "a\n" + std::string(101, 'x') + "\nb\n", {"a"}, true},
        {"unfinished past the cap", "a\n" + std::string(5000, 'x'), {"a"}, true},
        {"unfinished at the cap, at the end",
         "a\n" + std::string(100, 'x'),
         {"a", std::string(100, 'x')},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = read_through_pipe(c.bytes, 100);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.too_long, c.too_long);
    }
}

}  // namespace
}  // namespace orilo::acp
