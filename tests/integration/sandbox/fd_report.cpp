// Prints every descriptor this process was started with, one "N TARGET" line each, so a test can
// see what leaked into it.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) {
        std::perror("fd-report: /proc/self/fd");
        return 1;
    }
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) {
            continue;
        }
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char target[4096] = {};
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        std::printf("%s %s\n", entry->d_name, length >= 0 ? target : "?");
    }
    closedir(folder);
    return 0;
}
