/*
 * Checks that a save writes to a temporary file beside its target and then renames it over the
 * target, so that a failure at any tested step leaves the old content in place. The temporary name
 * holds the target's name and the process id, which lets the tests predict it, block it with a
 * folder or redirect it with a link. Forked children that exit early supply names whose process is
 * gone, for the tests of the cleanup.
 */
#include "store/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/store.h"
#include "store/transcript_file.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace orilo {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Must match the name the code under test builds: process 42 saving "state.json" uses
// ".state.json.42.tmp". The process id is read at the call, so a forked child gets its own.
std::string temp_name(const std::string& name) {
    return "." + name + "." + std::to_string(getpid()) + ".tmp";
}

// A child that starts a save and dies before its rename: its temporary file.
std::string left_by_a_killed_save(const std::filesystem::path& folder, const std::string& name) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Runs in the child, so the name carries the child's id. Leaving through _exit skips the
        // exit handlers inherited from the test process.
        write_file(folder / temp_name(name), "half");
        ::_exit(0);
    }
    // An exited child keeps its process id until it is waited for. Without this wait the cleanup
    // could still take the child for a running process.
    int status = 0;
    ::waitpid(child, &status, 0);
    // Built from the child's id, since temp_name() called here would give the parent's.
    return "." + name + "." + std::to_string(child) + ".tmp";
}

TEST(WriteAtomic, TemporaryFilesOfGoneProcessesAreRemoved) {
    TempDir dir;
    const auto transcripts = dir.folder("transcripts");
    const std::string stale_state = left_by_a_killed_save(dir.path(), "state.json");
    const std::string stale_transcript = left_by_a_killed_save(transcripts, "c1.json");
    const std::string stale_data = left_by_a_killed_save(transcripts, "data");
    for (const auto& stale :
         {dir / stale_state, transcripts / stale_transcript, transcripts / stale_data})
        ASSERT_TRUE(std::filesystem::exists(stale));
    // Kept: a running process's, another program's, and what is no regular file.
    write_file(dir / temp_name("state.json"), "ours, running");
    // The process is gone here too, but the name inside is not one the store writes, so the file
    // has to stay.
    const std::string other = left_by_a_killed_save(dir.path(), "notes.txt");
    // The extra dot is what keeps this one: "a.b" is not a valid transcript id.
    const std::string unsafe = left_by_a_killed_save(transcripts, "a.b.json");
    const std::string not_a_file = left_by_a_killed_save(transcripts, "c2.json");
    // The file is swapped for a folder of the same name, so that only its type speaks against
    // removing it.
    std::filesystem::remove(transcripts / not_a_file);
    std::filesystem::create_directory(transcripts / not_a_file);
    write_file(dir / "state.json", "{}");

    remove_stale_temporary_files(dir.path());
    remove_stale_temporary_files(transcripts);
    // A folder that does not exist must be passed over without an exception.
    remove_stale_temporary_files(dir / "missing");
    EXPECT_EQ(
        testing_support::names_in(dir.path()),
        (std::vector<std::string>{other, temp_name("state.json"), "state.json", "transcripts"}));
    EXPECT_EQ(testing_support::names_in(transcripts),
              (std::vector<std::string>{unsafe, not_a_file}));

    // Loading the store at start-up does it.
    const std::string again = left_by_a_killed_save(transcripts, "c3.json");
    Store::load(dir.path());
    EXPECT_FALSE(std::filesystem::exists(transcripts / again));
}

TEST(WriteAtomic, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    TempDir dir;
    write_file(dir / "state.json", "old");
    ASSERT_TRUE(write_atomic(dir / "state.json", "new").ok());
    EXPECT_EQ(read_file(dir / "state.json"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / temp_name("state.json")));
}

TEST(WriteAtomic, CreatesMissingFolders) {
    TempDir dir;
    // Two levels are missing, so creating just the direct parent would not be enough.
    const auto target = dir.path() / "transcripts" / "deep" / "c1.json";
    ASSERT_TRUE(write_transcript(target, Transcript{}).ok());
    EXPECT_EQ(read_file(target), "{\n  \"items\": []\n}");
}

TEST(WriteAtomic, TemporaryNameFallsBackToDataForNonUtf8Names) {
    EXPECT_EQ(temporary_path_for("/d/state.json").native(), "/d/" + temp_name("state.json"));
    // The byte FF cannot occur in UTF-8, so "data" stands in for the name. The cleanup test above
    // covers a leftover of that form. Only the temporary name changes: the target keeps its exact
    // bytes.
    EXPECT_EQ(temporary_path_for("/d/x\xFF.json").native(), "/d/" + temp_name("data"));
    TempDir dir;
    ASSERT_TRUE(write_atomic(dir / "x\xFF.json", "bytes").ok());
    EXPECT_EQ(read_file(dir / "x\xFF.json"), "bytes");
}

// Each failure leaves the old target untouched, and none leaves a temporary file behind to
// take the space the next save needs.
TEST(WriteAtomic, FailuresLeaveTheOldTargetUntouched) {
    {
        SCOPED_TRACE("target is a non-empty folder: the rename fails");
        TempDir dir;
        std::filesystem::create_directories(dir / "state.json" / "inside");
        auto r = write_atomic(dir / "state.json", "new");
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(std::filesystem::is_directory(dir / "state.json" / "inside"));
        // A single name left in the folder shows that the temporary file was removed after the
        // rename had failed.
        EXPECT_EQ(testing_support::names_in(dir.path()), std::vector<std::string>{"state.json"});
        EXPECT_FALSE(r.error().message.empty());
    }
    {
        SCOPED_TRACE("the file system refuses to grow the file: the write fails");
        TempDir dir;
        write_file(dir / "state.json", "old");
        {
            // The 22 bytes of the new content do not fit under a limit of 4. The inner block ends
            // the limit object's life before the checks that follow.
            testing_support::FileSizeLimit limit(4);
            auto r = write_atomic(dir / "state.json", "longer than four bytes");
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().code, std::errc::file_too_large);
        }
        EXPECT_EQ(read_file(dir / "state.json"), "old");
        EXPECT_EQ(testing_support::names_in(dir.path()), std::vector<std::string>{"state.json"});
    }
    {
        SCOPED_TRACE("temporary name taken by a folder: the open fails");
        TempDir dir;
        write_file(dir / "state.json", "old");
        std::filesystem::create_directory(dir / temp_name("state.json"));
        auto r = write_atomic(dir / "state.json", "new");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code, std::errc::is_a_directory);
        EXPECT_EQ(read_file(dir / "state.json"), "old");
        // The folder in the way was not made by this save, so cleaning up after the failure must
        // not remove it.
        EXPECT_TRUE(std::filesystem::is_directory(dir / temp_name("state.json")));
    }
    {
        SCOPED_TRACE("parent is a regular file: creating folders fails");
        TempDir dir;
        write_file(dir / "file", "keep");
        auto r = write_atomic(dir.path() / "file" / "state.json", "new");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(read_file(dir / "file"), "keep");
    }
    {
        SCOPED_TRACE("a zero byte in the path");
        TempDir dir;
        // The length 3 is needed to keep the zero byte; without it the string would end after "a".
        // System calls end a path there too, so an unchecked save would go to a file named "a".
        auto r = write_atomic(dir.path() / std::string("a\0b", 3), "new");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, "file name contained an unexpected NUL byte");
    }
}

TEST(WriteAtomic, FullDiskReportsTheError) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // /dev/full as the temporary file: every write fails with ENOSPC.
    TempDir dir;
    // The save opens its temporary name through this link, so its bytes go to the device. The last
    // check then expects the link itself to be gone.
    std::filesystem::create_symlink("/dev/full", dir / temp_name("state.json"));
    write_file(dir / "state.json", "old");
    auto r = write_atomic(dir / "state.json", "new");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, std::errc::no_space_on_device);
    EXPECT_EQ(read_file(dir / "state.json"), "old");
    EXPECT_EQ(testing_support::names_in(dir.path()), std::vector<std::string>{"state.json"});
}

}  // namespace
}  // namespace orilo
