#include "store/atomic_write.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "store/transcript_file.h"
#include "support/temp_dir.h"

namespace orilo {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

std::string temp_name(const std::string& name) {
    return "." + name + "." + std::to_string(getpid()) + ".tmp";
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
    const auto target = dir.path() / "transcripts" / "deep" / "c1.json";
    ASSERT_TRUE(write_transcript(target, Transcript{}).ok());
    EXPECT_EQ(read_file(target), "{\n  \"items\": []\n}");
}

TEST(WriteAtomic, TemporaryNameFallsBackToDataForNonUtf8Names) {
    EXPECT_EQ(temporary_path_for("/d/state.json").native(), "/d/" + temp_name("state.json"));
    EXPECT_EQ(temporary_path_for("/d/x\xFF.json").native(), "/d/" + temp_name("data"));
    TempDir dir;
    ASSERT_TRUE(write_atomic(dir / "x\xFF.json", "bytes").ok());
    EXPECT_EQ(read_file(dir / "x\xFF.json"), "bytes");
}

// Each failure leaves the old target untouched; the ones after the temporary file was
// written leave it in place.
TEST(WriteAtomic, FailuresLeaveTheOldTargetUntouched) {
    {
        SCOPED_TRACE("target is a non-empty folder: the rename fails");
        TempDir dir;
        std::filesystem::create_directories(dir / "state.json" / "inside");
        auto r = write_atomic(dir / "state.json", "new");
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(std::filesystem::is_directory(dir / "state.json" / "inside"));
        EXPECT_EQ(read_file(dir / temp_name("state.json")), "new");
        EXPECT_FALSE(r.error().message.empty());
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
    std::filesystem::create_symlink("/dev/full", dir / temp_name("state.json"));
    write_file(dir / "state.json", "old");
    auto r = write_atomic(dir / "state.json", "new");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, std::errc::no_space_on_device);
    EXPECT_EQ(read_file(dir / "state.json"), "old");
}

}  // namespace
}  // namespace orilo
