/*
 * Turns stop signals into an ordinary callback from the event loop by way of a pipe. The handler
 * writes to the descriptor in g_write_fd, and the notifier on the read end drains the pipe and
 * calls on_stop_. That descriptor is global, so only one StopSignals should exist at a time.
 */
#include "app/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace orilo::app {
namespace {

// The handler may run on any thread; it only writes one byte to the pipe the UI thread watches.
std::atomic<int> g_write_fd{-1};

void on_signal(int) {
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const int fd = g_write_fd.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> on_stop) : on_stop_(std::move(on_stop)) {
    int fds[2];
    // Without a pipe no handler is installed, and the signals keep their previous effect.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    g_write_fd = write_fd_;

    notifier_ = std::make_unique<QSocketNotifier>(read_fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char drained[64];
        // Signals in quick succession may leave several bytes; draining them together gives one
        // call of on_stop_.
        while (::read(read_fd_, drained, sizeof drained) > 0) {
        }
        if (on_stop_)
            on_stop_();
    });

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction handler {};
        handler.sa_handler = on_signal;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESTART;
        if (::sigaction(signal, &handler, nullptr) == 0)
            previous_.emplace_back(signal, old);
    }
}

StopSignals::~StopSignals() {
    // The old handlers return before the pipe is closed, so new signals no longer reach on_signal
    // by then.
    for (const auto& [signal, old] : previous_)
        ::sigaction(signal, &old, nullptr);
    g_write_fd = -1;
    notifier_.reset();
    if (read_fd_ >= 0)
        ::close(read_fd_);
    if (write_fd_ >= 0)
        ::close(write_fd_);
}

}  // namespace orilo::app
