#pragma once

// SIGTERM, SIGINT and SIGHUP close the window as the user would, so a stop from outside (kill,
// the end of the desktop session, Ctrl+C in a terminal) still saves the state and ends the
// agent clients.

#include <QSocketNotifier>
#include <csignal>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orilo::app {

class StopSignals {
  public:
    // on_stop runs on the UI thread. A signal that was ignored when the object was made (nohup, a
    // background job) stays ignored. The old handlers come back when the object goes.
    explicit StopSignals(std::function<void()> on_stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    std::function<void()> on_stop_;
    int read_fd_ = -1;
    int write_fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace orilo::app
