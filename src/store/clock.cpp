/*
 * Reads the system's real-time clock in milliseconds and fills buffers from the kernel's random
 * source.
 */
#include "store/clock.h"

#include <sys/random.h>
#include <time.h>

#include <cerrno>

namespace orilo {

TimeStamp unix_ms_now() {
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0 || ts.tv_sec < 0)
        return 0;
    // 5 s and 250000000 ns give 5250; the rest below a millisecond is cut off.
    return static_cast<TimeStamp>(ts.tv_sec) * 1000 + static_cast<TimeStamp>(ts.tv_nsec) / 1000000;
}

void system_random_bytes(std::span<std::uint8_t> bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // The kernel may hand over fewer bytes than asked, so the loop goes on from `filled`.
        const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        filled += static_cast<std::size_t>(n);
    }
}

}  // namespace orilo
