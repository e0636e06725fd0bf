/*
 * Checks what happens when a state or transcript file is missing, damaged, oversized or not a
 * regular file. A missing file is simply absent; the others also read as nothing but leave a
 * message on stderr. Damaged and oversized files are moved to a new name beside the old one, so
 * that the next save cannot destroy them, and if that move fails the path is held back from
 * saving. The last tests drive the bounded read, the move that never replaces and the rule for
 * transcript ids directly.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <regex>

#include "store/state_file.h"
#include "store/transcript_file.h"
#include "store/unreadable.h"
#include "support/temp_dir.h"

namespace orilo {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Names in the folder other than the given one.
std::vector<std::string> others(const std::filesystem::path& dir, const std::string& name) {
    // The order is whatever the directory iterator gives, so compare the result only when it holds
    // at most one name.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().filename() != name)
            names.push_back(e.path().filename().native());
    }
    return names;
}

TEST(StateFile, WrittenStateReadsBack) {
    TempDir dir;
    AppData d;
    // With a default AppData on both sides, a reader that dropped the projects could pass
    // unnoticed.
    d.projects.push_back({"general", "General", 1, true});
    ASSERT_TRUE(write_state(dir / "state.json", d).ok());
    EXPECT_EQ(read_state(dir / "state.json"), d);
}

TEST(StateFile, MissingFileIsAbsentQuietly) {
    TempDir dir;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(read_state(dir / "state.json"));
    // A missing parent folder counts as a missing file, not as an error worth reporting.
    EXPECT_FALSE(read_state(dir.path() / "no" / "state.json"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// An unreadable file is moved aside, so the next save cannot destroy it.
TEST(StateFile, UnreadableFileIsMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // The rows fail at different stages: JSON cut short, valid JSON with a null where it is not
    // accepted, a valid document followed by more bytes, and something that has no bytes to read.
    const Case cases[] = {
        {"does not parse", [](const auto& p) { write_file(p, "{\"version\":1"); }},
        {"breaks a rule", [](const auto& p) { write_file(p, R"({"version":1,"settings":null})"); }},
        {"trailing bytes", [](const auto& p) { write_file(p, R"({"version":1} x)"); }},
        {"is a folder", [](const auto& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir / "state.json";
        c.make(path);
        const bool folder = std::filesystem::is_directory(path);
        // Taken before the read, because the read moves the file away. A folder has no content to
        // compare.
        const std::string before = folder ? "" : read_file(path);

        testing::internal::CaptureStderr();
        EXPECT_FALSE(read_state(path));
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_FALSE(std::filesystem::exists(path));
        const auto aside = others(dir.path(), "state.json");
        ASSERT_EQ(aside.size(), 1u);
        // regex_match has to cover the whole name, so nothing may follow the 13 digits.
        EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(state\.json\.unreadable-\d{13})")))
            << aside[0];
        if (!folder) {
            EXPECT_EQ(read_file(dir / aside[0]), before);
        }
        EXPECT_TRUE(err.starts_with("orilo-desktop: ")) << err;
        // One line for each problem, and the check below wants the new name in it, so that the
        // user can find the file again.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
        EXPECT_NE(err.find(aside[0]), std::string::npos) << err;

        // The next save writes a new file and leaves the set-aside copy alone.
        ASSERT_TRUE(write_state(path, AppData{}).ok());
        // The same single name as before: the save left no temporary file and did not touch the
        // copy.
        EXPECT_EQ(others(dir.path(), "state.json"), aside);
    }
}

TEST(TranscriptFile, UnreadableTranscriptIsMovedAside) {
    TempDir dir;
    const auto path = dir.path() / "transcripts" / "c1.json";
    std::filesystem::create_directories(path.parent_path());
    // This is well-formed JSON; what makes it unreadable is a "user" item that carries nothing but
    // its kind.
    write_file(path, R"({"items":[{"kind":"user"}]})");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(read_transcript(path));
    EXPECT_TRUE(testing::internal::GetCapturedStderr().starts_with("orilo-desktop: "));
    const auto aside = others(path.parent_path(), "c1.json");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0].starts_with("c1.json.unreadable-"));
}

// When the file cannot even be moved, it must never be overwritten.
TEST(StateFile, UnmovableUnreadableFileIsNeverOverwritten) {
    TempDir dir;
    // The move fails when the new name would be longer than a file name may be.
    const std::string long_name(250, 'n');
    // The suffix ".unreadable-" and its 13 digits add 25 bytes to the 250, and 275 is more than
    // the 255 that common Linux file systems allow for a name.
    const auto long_path = dir / long_name;
    write_file(long_path, "garbage");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(read_state(long_path));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(err.starts_with("orilo-desktop: ")) << err;
    EXPECT_NE(err.find("will not be overwritten"), std::string::npos) << err;
    // The hold is remembered by path between calls: the saves below are not told about the failed
    // read, yet both must refuse.
    EXPECT_TRUE(is_held_back(long_path));

    auto saved = write_state(long_path, AppData{});
    ASSERT_FALSE(saved.ok());
    // The text matters here. With a name this long the temporary file's name could be too long as
    // well, so a bare failure would not prove that the hold stopped the save.
    EXPECT_NE(saved.error().message.find("not overwritten"), std::string::npos);
    EXPECT_EQ(read_file(long_path), "garbage");
    // A transcript save to the same path is refused too, although it was the state reader that set
    // the hold.
    auto saved_transcript = write_transcript(long_path, Transcript{});
    EXPECT_FALSE(saved_transcript.ok());
    EXPECT_EQ(read_file(long_path), "garbage");
}

// A named pipe would block the reader for ever and a link to /dev/zero never ends: neither
// is opened for reading, both stay where they are, and a save replaces them without
// writing through them.
TEST(StateFile, WhatIsNoRegularFileIsLeftAloneAndReplacedBySaves) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&, const std::filesystem::path&)> make;
    };
    // A failing ASSERT inside one of these lambdas leaves only the lambda, not the test; it is
    // allowed there because they return void.
    const Case cases[] = {
        {"named pipe",
         [](const TempDir&, const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero",
         [](const TempDir&, const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"link to a named pipe",
         [](const TempDir& dir, const auto& p) {
             // The pipe is placed outside the transcripts folder, so that the later listing of
             // that folder can be expected to be empty.
             ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
             std::filesystem::create_symlink(dir / "pipe", p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir.path() / "transcripts" / "c1.json";
        std::filesystem::create_directories(path.parent_path());
        c.make(dir, path);
        // symlink_status looks at the link itself. A plain status would follow it and report the
        // device or pipe behind it.
        const auto before = std::filesystem::symlink_status(path).type();

        testing::internal::CaptureStderr();
        EXPECT_FALSE(read_transcript(path));
        EXPECT_FALSE(read_state(path));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("orilo-desktop: " + path.native() +
                           " could not be read (it is not a regular file); it was left where "
                           "it is\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
        EXPECT_EQ(others(path.parent_path(), "c1.json"), std::vector<std::string>{});

        ASSERT_TRUE(write_transcript(path, Transcript{}).ok());
        // A regular file now stands at the path itself, so the link or pipe was replaced by the
        // rename and not opened for writing.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(),
                  std::filesystem::file_type::regular);
        EXPECT_EQ(read_transcript(path), Transcript{});
        if (std::filesystem::exists(dir / "pipe")) {
            // Only the last row creates this pipe. It must still be there as a pipe, since the
            // save replaces the link and not what the link points to.
            EXPECT_EQ(std::filesystem::status(dir / "pipe").type(),
                      std::filesystem::file_type::fifo);
        }
    }
}

// A file far larger than any of ours is unreadable: it is set aside like any other, and the
// start goes on without filling the memory.
TEST(StateFile, HugeOrEndlessFileIsSetAside) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    // Returns a function that creates an empty file and stretches it with ftruncate. The file
    // reports the full size but holds no data blocks, so even the largest row is quick and needs
    // hardly any disk space.
    const auto sparse = [](off_t size) {
        return [size](const std::filesystem::path& p) {
            const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ASSERT_GE(fd, 0);
            // Fails on a file system whose largest file is smaller than the requested size; the
            // message then says why.
            ASSERT_EQ(::ftruncate(fd, size), 0) << std::strerror(errno);
            ::close(fd);
        };
    };
    // The first row exceeds the bound by the least possible amount, 268435457 bytes against 256
    // MiB. In the second the off_t is needed, because 100 << 30 does not fit in a 32-bit int.
    const Case cases[] = {
        {"sparse, one byte over", sparse(static_cast<off_t>(kMaxOwnFileBytes) + 1)},
        {"sparse, 100 GiB", sparse(off_t{100} << 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir.path() / "transcripts" / "c1.json";
        std::filesystem::create_directories(path.parent_path());
        c.make(path);

        testing::internal::CaptureStderr();
        EXPECT_FALSE(read_transcript(path));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path.native() + " could not be read (it holds more than 256 MiB); it "
                                           "was moved aside to "),
                  std::string::npos)
            << err;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        ASSERT_EQ(others(path.parent_path(), "c1.json").size(), 1u);
        // The move succeeded, so the path is not held back and can be written again at once.
        ASSERT_TRUE(write_transcript(path, Transcript{}).ok());
        EXPECT_EQ(read_transcript(path), Transcript{});
    }
}

// The bound holds for every read, not only for the size said beforehand. (A smaller bound:
// the real one takes seconds of reading.)
TEST(ReadFileBytes, ReadsUpToTheBoundAndNoFurther) {
    TempDir dir;
    constexpr std::size_t limit = 100'000;
    write_file(dir / "exact", std::string(limit, 'x'));
    write_file(dir / "over", std::string(limit + 1, 'x'));
    // The bound is inclusive: 100000 bytes are accepted and 100001 are refused.
    const FileBytes exact = read_file_bytes(dir / "exact", limit);
    EXPECT_EQ(exact.state, FileBytes::State::Read);
    EXPECT_EQ(exact.bytes.size(), limit);
    const FileBytes over = read_file_bytes(dir / "over", limit);
    EXPECT_EQ(over.state, FileBytes::State::Unreadable);
    // A bound that is no whole number of MiB is given in bytes, while 1 << 20 further down reads
    // as "1 MiB".
    EXPECT_EQ(over.reason, "it holds more than 100000 bytes");

    // A regular file of size 0 that never ends, through a link as a data folder could hold.
    if (::access("/proc/self/pagemap", R_OK) == 0) {
        // The reported size passes the check made beforehand, so only counting the bytes while
        // reading can stop this one.
        dir.link("endless", "/proc/self/pagemap");
        const FileBytes endless = read_file_bytes(dir / "endless", std::size_t{1} << 20);
        EXPECT_EQ(endless.state, FileBytes::State::Unreadable);
        EXPECT_EQ(endless.reason, "it holds more than 1 MiB");
        // The part already read is dropped, so that a cut-off beginning cannot be mistaken for the
        // content.
        EXPECT_EQ(endless.bytes, "");
    }
}

// Where the file system has no rename that refuses to replace, the move still never
// replaces anything.
TEST(SetAside, MovesWithoutReplacingWhereRenameCannotRefuse) {
    // Plays a rename without support for the no-replace flag. It returns the error number itself,
    // not -1 with errno set, and 0 would mean success.
    const RenameNoReplace unsupported = [](const char*, const char*) { return EINVAL; };
    TempDir dir;
    write_file(dir / "a", "first");
    write_file(dir / "taken", "kept");
    EXPECT_EQ(move_without_replacing(dir / "a", dir / "taken", unsupported), EEXIST);
    EXPECT_EQ(read_file(dir / "a"), "first");
    EXPECT_EQ(read_file(dir / "taken"), "kept");

    EXPECT_EQ(move_without_replacing(dir / "a", dir / "b", unsupported), 0);
    // A hard link alone would leave the file under both names, so the old one has to be removed as
    // well.
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
    EXPECT_EQ(read_file(dir / "b"), "first");

    // A folder cannot be hard-linked: it goes to a name found free.
    std::filesystem::create_directories(dir / "folder" / "inside");
    std::filesystem::create_directory(dir / "empty");
    // An empty folder is the telling target: a plain rename would replace it without an error, so
    // the name has to be checked first.
    EXPECT_EQ(move_without_replacing(dir / "folder", dir / "empty", unsupported), EEXIST);
    EXPECT_TRUE(std::filesystem::exists(dir / "folder" / "inside"));
    EXPECT_EQ(move_without_replacing(dir / "folder", dir / "moved", unsupported), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "moved" / "inside"));

    // A missing source reports its own error, which callers can tell apart from a taken name.
    EXPECT_EQ(move_without_replacing(dir / "gone", dir / "c", unsupported), ENOENT);
    // Where the rename itself works, it is used.
    EXPECT_EQ(move_without_replacing(dir / "b", dir / "taken"), EEXIST);
    EXPECT_EQ(move_without_replacing(dir / "b", dir / "d"), 0);
    EXPECT_EQ(read_file(dir / "d"), "first");
}

TEST(TranscriptFile, PathOnlyForFileSafeIds) {
    const std::filesystem::path dir = "/data";
    EXPECT_EQ(transcript_file(dir, "18c4f2a9b3e0123456789ab"),
              std::filesystem::path("/data/transcripts/18c4f2a9b3e0123456789ab.json"));
    EXPECT_EQ(transcript_file(dir, "A-z_09"),
              std::filesystem::path("/data/transcripts/A-z_09.json"));
    // The accepted ids above use just ASCII letters, digits, "-" and "_". Refusing slashes and
    // dots keeps an id from leading out of the transcripts folder. The length 3 keeps the zero
    // byte in the string.
    for (const std::string& bad :
         std::vector<std::string>{"", "../../x", "a/b", ".", "..", ".hidden", "a.b", "a b",
                                  std::string("a\0b", 3), "é", "a\\b", "~"}) {
        EXPECT_EQ(transcript_file(dir, bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace orilo
