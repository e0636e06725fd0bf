#pragma once

// A scripted kernel for the launcher: it plays a chosen Landlock ABI version, fails the calls it
// is told to fail, and writes down every call in order.

#include <cerrno>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "sandbox/system.h"

namespace orilo::sandbox::testing {

// Thrown by the fake execvp where the real one would replace the process.
struct CommandStarted {
    std::vector<std::string> argv;
};

class FakeKernel {
  public:
    long abi = 7;  // negative: the version query fails with `abi_error`
    int abi_error = EOPNOTSUPP;
    std::map<std::string, int> failing_calls;    // call name -> errno it fails with
    std::map<std::string, int> missing_paths;    // path -> errno its open fails with
    std::vector<std::string> directories{"/"};   // everything else is a regular file
    std::vector<std::string> unreadable_status;  // paths whose fstat fails
    int exec_error = 0;  // nonzero: execvp fails with it instead of starting the command

    static constexpr int ruleset_descriptor = 3;

    std::vector<std::string> calls;

    System system(std::FILE* out, std::FILE* err);

  private:
    bool fails(const std::string& call);
    std::map<int, std::string> open_paths_;
    int next_fd_ = 100;
};

}  // namespace orilo::sandbox::testing
