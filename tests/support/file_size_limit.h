#pragma once

// A file system that refuses to grow a file, without mount rights: while one of these lives,
// a write that would take a regular file of this process past the limit fails with EFBIG.

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace orilo::testing_support {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Without this the kernel ends the process with SIGXFSZ instead of failing the write.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &old_action_);
        ::getrlimit(RLIMIT_FSIZE, &old_limit_);
        struct rlimit limit = old_limit_;
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            std::perror("orilo test: setrlimit");
            std::abort();
        }
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Ends the limit before the object does: the disk has room again.
    void lift() {
        if (lifted_)
            return;
        lifted_ = true;
        ::setrlimit(RLIMIT_FSIZE, &old_limit_);
        ::sigaction(SIGXFSZ, &old_action_, nullptr);
    }

  private:
    struct rlimit old_limit_ {};
    struct sigaction old_action_ {};
    bool lifted_ = false;
};

}  // namespace orilo::testing_support
