/*
 * Turns the argument vector into launch options or the first usage error, reading from left to
 * right in one pass. Paths and command stay pointers into argv, so argv must outlive the result.
 */
#include "sandbox/launch_options.h"

#include <algorithm>
#include <cstring>

namespace orilo::sandbox {

std::variant<LaunchOptions, UsageError> parse_launch_options(int argc, char** argv) {
    LaunchOptions options;
    // Every argument could be a path, so nothing can outgrow these.
    const auto slots = static_cast<std::size_t>(std::max(argc, 1));
    options.read_only_paths.reserve(slots);
    options.read_write_paths.reserve(slots);

    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, "--probe") == 0) {
            if (argc != 2) {
                return UsageError{"--probe takes no other arguments", ""};
            }
            // With argc at 2 the loop ends here, and command stays null.
            options.probe = true;
        } else if (const bool read_only = std::strcmp(word, "--ro") == 0;
                   read_only || std::strcmp(word, "--rw") == 0) {
            if (i + 1 >= argc) {
                return UsageError{word, " requires a path"};
            }
            auto& paths = read_only ? options.read_only_paths : options.read_write_paths;
            // The next word is taken as it is, so even a path spelled `--` is a path here.
            paths.push_back(argv[++i]);
        } else if (std::strcmp(word, "--") == 0) {
            // A trailing `--` leaves command null, which the check after the loop reports.
            if (i + 1 < argc) {
                options.command = &argv[i + 1];
            }
            // Later words belong to the command, even if they look like options.
            break;
        } else {
            return UsageError{"unknown argument: ", word};
        }
    }

    // Also when `--` was never seen.
    if (!options.probe && options.command == nullptr) {
        return UsageError{"missing `-- <argv>...` command", ""};
    }
    return options;
}

}  // namespace orilo::sandbox
