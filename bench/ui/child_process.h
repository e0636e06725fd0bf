#pragma once

// Starting this program again as one measured child and reading back its figures.

#include <QJsonObject>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orilo::bench {

struct ChildRun {
    bool ok = false;
    std::string error;
    std::int64_t started_ns = 0;  // CLOCK_MONOTONIC just before the child was started
    QJsonObject figures;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `<this program> --child <args> --result <file>` with env set over the inherited
// environment, and waits at most limit_s seconds for it (then it is killed).
ChildRun run_child(const std::vector<std::string>& args, const Environment& env,
                   const std::filesystem::path& result_file, int limit_s);

}  // namespace orilo::bench
