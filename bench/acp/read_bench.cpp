// Reading 100,000 session/update lines through the transport and the
// notification parser, next to a baseline that only splits the same bytes into
// lines and parses each with nlohmann::json. Both read from a pipe that a
// writer thread fills. The goal is at least 0.7 of the baseline's throughput.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "acp/rpc_peer.h"
#include "acp/session_update.h"
#include "runtime/worker_runtime.h"

namespace orilo::acp {
namespace {

// Both benchmarks compare their own count with this number after a run, so a short read shows as
// an error and not as a better time.
constexpr int kLines = 100000;

// Built on the first call and kept for the process, so the benchmarks and the writer threads share
// one string that nobody changes. The benchmarks call it once before they read the CPU time, which
// keeps the building out of their figures.
const std::string& input() {
    static const std::string bytes = [] {
        std::string out;
        for (int i = 0; i < kLines; ++i) {
            json update;
            if (i % 10 < 7) {
                update = {{"sessionUpdate", "agent_message_chunk"},
                          {"content",
                           {{"type", "text"},
                            {"text",
                             "Here is a piece of the answer, número " + std::to_string(i) + "."}}}};
            } else if (i % 10 < 9) {
                update = {{"sessionUpdate", "tool_call_update"},
                          {"toolCallId", "call_" + std::to_string(i / 10)},
                          {"status", "in_progress"}};
            } else {
                update = {
                    {"sessionUpdate", "tool_call_update"},
                    {"toolCallId", "call_" + std::to_string(i / 10)},
                    {"status", "completed"},
                    {"content", json::array({{{"type", "content"},
                                              {"content",
                                               {{"type", "text"},
                                                {"text", "src/main.cpp\nsrc/app/app.cpp\n"}}}}})}};
            }
            out +=
                notification_line("session/update", {{"sessionId", "sess-1"}, {"update", update}});
            out += '\n';
        }
        return out;
    }();
    return bytes;
}

// There is no destructor: whoever is given an end closes it. feed() closes the one it writes to,
// the stream descriptors close theirs, and the benchmarks close what remains.
struct Pipe {
    int read_end = -1, write_end = -1;
    Pipe() {
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0)
            std::abort();
        read_end = p[0];
        write_end = p[1];
    }
};

// CPU time of the whole process (every thread) in milliseconds: on a busy
// machine it says more than the wall clock about what each side costs.
double process_cpu_ms() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Writes from a thread of its own because a pipe holds far less than the whole input: written from
// the reading thread, it would block before the first read. Closing the descriptor afterwards
// gives the reader its end of file. The caller must join the thread.
std::thread feed(int fd) {
    return std::thread([fd] {
        const std::string& bytes = input();
        std::size_t done = 0;
        // A write may take only a part of what is left, so done moves on by n. On an error the
        // loop stops and the descriptor is still closed, which leaves the reader with a short
        // count.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
}

void BM_Baseline_SplitAndParse(benchmark::State& state) {
    input();
    const double cpu_before = process_cpu_ms();
    for (auto _ : state) {
        Pipe pipe;
        std::thread writer = feed(pipe.write_end);
        // Holds the bytes read so far that have no newline yet: a read of 8192 bytes can end in
        // the middle of a line.
        std::string pending;
        char buffer[8192];
        std::size_t parsed = 0;
        for (;;) {
            const ssize_t n = ::read(pipe.read_end, buffer, sizeof buffer);
            if (n <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t start = 0;
            for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos;
                 start = nl + 1) {
                // The view saves a copy and stays good until pending changes. With exceptions off,
                // a malformed line gives a discarded value and still counts: parsed is a number of
                // lines.
                json value = json::parse(std::string_view(pending).substr(start, nl - start),
                                         nullptr, false);
                benchmark::DoNotOptimize(value);
                ++parsed;
            }
            // Erasing once per read, after its last full line, moves the tail only once. With
            // "aa\nbb\ncc" start ends at 6 and "cc" stays for the next read.
            pending.erase(0, start);
        }
        ::close(pipe.read_end);
        writer.join();
        if (parsed != kLines)
            state.SkipWithError("lost lines");
    }
    state.counters["cpu_ms_per_run"] = (process_cpu_ms() - cpu_before) / state.iterations();
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input().size()));
}

void BM_Transport_ReadAndParseNotifications(benchmark::State& state) {
    input();
    WorkerRuntime runtime;
    const double cpu_before = process_cpu_ms();
    for (auto _ : state) {
        Pipe out;
        Pipe in;  // the peer's writer stays idle
        // The pipes are named from the far side: the peer reads from out and writes to in. The
        // descriptors take over those two ends.
        auto peer = RpcPeer::spawn(
            runtime.executor(), asio::posix::stream_descriptor(runtime.executor(), out.read_end),
            asio::posix::stream_descriptor(runtime.executor(), in.write_end));
        // The coroutine holds references to this iteration's peer and promise, so the iteration
        // must wait for its count before it lets go of them.
        std::promise<std::size_t> done;
        asio::co_spawn(
            runtime.executor(),
            [&]() -> asio::awaitable<void> {
                std::size_t updates = 0;
                for (;;) {
                    auto m = co_await peer.incoming().receive();
                    if (!m)
                        break;
                    auto* n = std::get_if<IncomingMessage::Notification>(&m->value);
                    // A message of another kind before the last update ends the loop, and the
                    // count then falls short of kLines.
                    if (!n)
                        break;
                    if (auto parsed = parse_notification(n->method, n->params)) {
                        benchmark::DoNotOptimize(parsed);
                        ++updates;
                    }
                }
                done.set_value(updates);
            },
            asio::detached);
        std::thread writer = feed(out.write_end);
        const std::size_t updates = done.get_future().get();
        writer.join();
        ::close(in.read_end);
        if (updates != kLines)
            state.SkipWithError("lost updates");
    }
    state.counters["cpu_ms_per_run"] = (process_cpu_ms() - cpu_before) / state.iterations();
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input().size()));
}

// Real time, because part of the work runs on other threads, which the benchmark thread's own CPU
// time would leave out.
BENCHMARK(BM_Baseline_SplitAndParse)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Transport_ReadAndParseNotifications)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace
}  // namespace orilo::acp
