/*
 * Checks that several AgentLog objects open on one path share it without mixing their lines. While
 * one has an unfinished line it owns the file, and what the others write is held back until that
 * line ends. Each case replays a list of steps and compares the whole file.
 */
#include <gtest/gtest.h>

#include <string>

#include "acp/stderr_log.h"
#include "support/temp_dir.h"

namespace orilo::acp {
namespace {

using testing_support::read_file;
using testing_support::TempDir;

// Three sessions writing to one log: a line given in pieces is never split by the others.
TEST(AgentLog, ALineInPiecesStaysWhole) {
    struct Step {
        char log;  // 'a', 'b' or 'c'
        bool piece;
        const char* bytes;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool drop_a = false;  // session a goes away before its last step
        const char* log;
    };
    // In the first case CC arrives before b2 yet comes out after it, because b2 was a complete
    // line earlier. In the second, c is still in mid-line when a finishes, so c takes over the
    // file and b1 waits for it.
    const Case cases[] = {
        {"others wait for the end of the line",
         {{'a', true, "AAAA"},
          {'b', false, "b1"},
          {'c', true, "CC"},
          {'a', true, "aaaa"},
          {'b', false, "b2"},
          {'c', false, "cc"},
          {'a', false, "end"}},
         false,
         "AAAAaaaaend\nb1\nb2\nCCcc\n"},
        {"a waiting line in pieces owns the log next",
         {{'a', true, "AAAA"},
          {'c', true, "CC"},
          {'a', false, "end"},
          {'b', false, "b1"},
          {'c', false, "cc"}},
         false,
         "AAAAend\nCCcc\nb1\n"},
        {"whole lines go out at once",
         {{'b', false, "b1"}, {'a', false, "a1"}, {'b', false, ""}},
         false,
         "b1\na1\n\n"},
        {"a session gone in the middle of a line ends it and gives the log up",
         {{'a', true, "AAAA"}, {'b', false, "b1"}, {'a', false, "never"}},
         true,
         "AAAA\nb1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir.path() / "logs" / "orilo-acp.log";
        // The logs folder does not exist yet, so opening has to create it.
        AgentLog logs[3] = {AgentLog::open(path), AgentLog::open(path), AgentLog::open(path)};
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (c.drop_a && i + 1 == c.steps.size()) {
                // Replacing the object ends its session. This takes the place of the last step, so
                // "never" is not written.
                logs[0] = AgentLog();
                continue;
            }
            AgentLog& log = logs[step.log - 'a'];
            if (step.piece)
                log.append_piece(step.bytes);
            else
                log.append_line(step.bytes);
        }
        // Read while the logs are still alive, so the text must have arrived without closing them.
        EXPECT_EQ(read_file(path), c.log);
    }
}

TEST(AgentLog, ALogThatCannotBeOpenedWritesNothing) {
    TempDir dir;
    // A regular file where a folder is needed makes opening fail.
    testing_support::write_file(dir / "file", "");
    AgentLog log = AgentLog::open(dir / "file" / "orilo-acp.log");
    EXPECT_FALSE(log.is_open());
    log.append_piece("x");
    log.append_line("y");
}

}  // namespace
}  // namespace orilo::acp
