#pragma once

// The controller's short-lived sets of ids that the rows mirror as flags.

#include <set>
#include <string>

namespace orilo::view {

using IdSet = std::set<std::string, std::less<>>;

// The flags a row takes from the controller's id sets.
struct RowMarks {
    const IdSet& fresh;       // created in the last 900 ms
    const IdSet& leaving;     // fading out before an archive or delete
    const IdSet& running;     // a turn runs
    const IdSet& just_moved;  // moved to In review by a finished turn
};

}  // namespace orilo::view
