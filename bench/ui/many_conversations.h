#pragma once

// A data folder with many conversations, for start-up with a large state.

#include <filesystem>
#include <string>

#include "runtime/result.h"

namespace orilo::bench {

// Writes dir/state.json with `conversations` conversations spread evenly over `projects`
// projects ("General" among them), every project expanded, none archived, the first one open,
// the four columns taking turns, a description on every tenth. No transcripts.
Status<std::string> write_many_conversations(const std::filesystem::path& dir, int conversations,
                                             int projects);

}  // namespace orilo::bench
