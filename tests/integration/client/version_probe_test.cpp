/*
 * Runs the version probe against fake client programs in temporary folders and checks where it
 * reads the version from, what it passes to the client and how it copes with a program it can't
 * start. The tests make a program with fake_client, in places script its answers with a Scenario
 * that lasts for one block, and compare what probe returns, where nullopt means no version was
 * found.
 */
#include "client/version_probe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "i18n/languages.h"
#include "support.h"

namespace orilo::client {
namespace {

using namespace testing;
using nlohmann::json;

std::optional<std::string> probe(const std::filesystem::path& program) {
    return run_to_end(probe_orilo_version({program, {}, BinarySource::Installed}));
}

TEST(ProbeOriloVersion, ReadsTheVersionBesideEachCopy) {
    TempDir dir;
    auto shipped = fake_client(dir / "a", "1.4.2");
    auto installed = fake_client(dir / "b", "2.0.0-rc.1");
    EXPECT_EQ(probe(shipped), "1.4.2");
    EXPECT_EQ(probe(installed), "2.0.0-rc.1");
}

TEST(ProbeOriloVersion, StandardOutputOnlyAndTheExitStatusIgnored) {
    TempDir dir;
    auto program = fake_client(dir / "a");
    {
        // The words around the number are dropped, so "orilo code 3.1 (build 9)" gives "3.1", and
        // the exit status 1 does not spoil it.
        Scenario scenario({{"version", {{{"stdout", "orilo code 3.1 (build 9)"}}, {{"exit", 1}}}}});
        EXPECT_EQ(probe(program), "3.1");
    }
    {
        Scenario scenario({{"version", {{{"stderr", "orilo code 3.1"}}}}});
        EXPECT_EQ(probe(program), std::nullopt);
    }
    {
        Scenario scenario(json::object());
        // Spanish is set so that the "en" checked below must come from the probe itself; under
        // English, a passed-on language would look the same. The setting is global, hence the
        // reset right after.
        i18n::set_current_language("es");
        probe(program);
        i18n::set_current_language("en");
        auto runs = scenario.runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0]["argv"], json::array({"--version"}));
        EXPECT_EQ(runs[0]["env"]["ORILO_LANG"], "en");
    }
}

TEST(ProbeOriloVersion, NothingToRun) {
    TempDir dir;
    EXPECT_EQ(probe(dir / "missing"), std::nullopt);
    write_file(dir / "plain", "not a program");
    EXPECT_EQ(probe(dir / "plain"), std::nullopt);
}

TEST(ProbeOriloVersion, RetriesWhileTheClientIsBeingWritten) {
    TempDir dir;
    auto program = fake_client(dir / "a", "1.4.2");
    ::chmod(program.c_str(), 0755);
    // Linux refuses to execute a file that is open for writing, so this descriptor makes the start
    // fail until the thread closes it.
    int writer = ::open(program.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    std::thread release([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::close(writer);
    });
    auto started = std::chrono::steady_clock::now();
    auto version = probe(program);
    auto waited = std::chrono::steady_clock::now() - started;
    release.join();
    EXPECT_EQ(version, "1.4.2");
    // It did have to wait for the writer: the first attempt was refused.
    EXPECT_GE(waited, std::chrono::milliseconds(50));
}

TEST(ProbeOriloVersion, GivesUpWhenTheClientStaysBusy) {
    TempDir dir;
    auto program = fake_client(dir / "a", "1.4.2");
    // Held open until the probe has returned, so no attempt can succeed and the probe must end by
    // itself.
    int writer = ::open(program.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(probe(program), std::nullopt);
    ::close(writer);
}

}  // namespace
}  // namespace orilo::client
