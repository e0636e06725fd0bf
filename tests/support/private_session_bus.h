#pragma once

// A private session bus: a real dbus-daemon of its own, named in DBUS_SESSION_BUS_ADDRESS
// while it lives, so that nothing reaches the desktop's bus. It starts no services of its
// own: only what a test puts on it answers.

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>

#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace orilo::testing_support {

class PrivateSessionBus {
  public:
    // The address stays empty when the daemon could not be started.
    PrivateSessionBus() {
        write_file(config_dir_ / "bus.conf",
                   "<busconfig>\n"
                   "  <type>session</type>\n"
                   "  <listen>unix:dir=" +
                       config_dir_.path().string() +
                       "</listen>\n"
                       "  <auth>EXTERNAL</auth>\n"
                       "  <policy context=\"default\">\n"
                       "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                       "    <allow eavesdrop=\"true\"/>\n"
                       "    <allow own=\"*\"/>\n"
                       "  </policy>\n"
                       "</busconfig>\n");
        const std::string command =
            "dbus-daemon --config-file=" + (config_dir_ / "bus.conf").string() +
            " --fork --print-address=1 --print-pid=1";
        FILE* out = ::popen(command.c_str(), "r");
        if (!out)
            return;
        char line[512] = {};
        if (std::fgets(line, sizeof line, out))
            address_ = std::string(line, std::strcspn(line, "\n"));
        if (std::fgets(line, sizeof line, out))
            pid_ = std::atoi(line);
        ::pclose(out);
        if (!address_.empty())
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateSessionBus() {
        if (pid_ > 0)
            ::kill(pid_, SIGTERM);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const { return address_; }

  private:
    TempDir config_dir_;
    std::string address_;
    pid_t pid_ = 0;
};

}  // namespace orilo::testing_support
