/*
 * Checks the task that copies a shipped client into the user's install folder, links it as a
 * command in a bin folder and reports whether PATH covers that folder. The fixture replaces what
 * the task would find on a real machine: HOME, the shipped folder and the login shell, which is a
 * small script. A test arranges files or changes `dirs`, calls run(), then compares the report
 * with what is on disk. Where a test calls run() again, the files left by one run are the starting
 * point of the next.
 */
#include "client/terminal_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <mutex>

#include "runtime/worker_runtime.h"
#include "support.h"

namespace fs = std::filesystem;

namespace orilo::client {
namespace {

using namespace testing;
using Kind = TerminalLinkOutcome::Kind;

// A home, a shipped folder beside a program, and a login shell that reports a PATH.
class TerminalLink : public ::testing::Test {
  protected:
    // Puts nothing under `home`, so a test that adds no files gets a new install. The reported
    // PATH lacks the bin folder, so a run that checks it returns a path_line.
    void SetUp() override {
        fake_client(shipped, "1.4.2");
        write_file(shipped / "lib" / "core.txt", "shipped core");
        shell_reports("/usr/bin:/bin");
    }

    // The login shell prints a line of its own, then the marker line.
    void shell_reports(const std::string& path) {
        // The path lands between single quotes in the script, so it must not contain one itself.
        write_file(
            shell,
            "#!/bin/sh\necho welcome\nprintf '__ORILO_DOZODUV_PATH__=%s\\n' '" + path + "'\n",
            true);
    }

    TerminalLinkReport run() { return run_to_end(run_terminal_link(shipped, dirs)); }

    // The order matters: the paths below are built from `dir`, and the two ScopedEnv members come
    // last, so HOME and SHELL are restored before the folder object goes away.
    TempDir dir;
    fs::path home = dir / "home";
    fs::path shipped = dir / "app" / "orilo";
    fs::path shell = dir / "shell";
    TerminalLinkDirs dirs{home / ".local" / "share" / "orilo", home / ".local" / "bin"};
    ScopedEnv home_env{"HOME", home.string()};
    ScopedEnv shell_env{"SHELL", shell.string()};
};

TEST_F(TerminalLink, NewInstall) {
    auto report = run();
    EXPECT_EQ(report.outcome, (TerminalLinkOutcome{Kind::NewlyInstalled, {}}));
    EXPECT_EQ(report.version, "1.4.2");
    // Shortened with ~ for display, while path_line keeps the full path.
    EXPECT_EQ(report.folder, "~/.local/bin");
    EXPECT_EQ(report.path_line, "export PATH=\"" + dirs.bin.string() + ":$PATH\"");
    // The shipped folder has three of these entries; the install adds .orilo-desktop-files itself.
    EXPECT_EQ(
        names_in(dirs.install),
        (std::vector<std::string>{".orilo-desktop-files", "fake-orilo-version", "lib", "orilo"}));
    EXPECT_EQ(read_file(dirs.install / "lib" / "core.txt"), "shipped core");
    EXPECT_EQ(fs::read_symlink(dirs.bin / "orilo"), dirs.install / "orilo");
    EXPECT_EQ(run_to_end(installed_version(dirs.bin / "orilo")).version, "1.4.2");
}

TEST_F(TerminalLink, UpdatesAnOlderClient) {
    // Placed by hand, without the .orilo-desktop-files entry that an install leaves behind.
    fake_client(dirs.install, "1.0.0");
    write_file(dirs.install / "lib" / "old.txt", "old");
    auto report = run();
    EXPECT_EQ(report.outcome.kind, Kind::Updated);
    EXPECT_TRUE(report.path_line);
    EXPECT_EQ(read_file(dirs.install / "fake-orilo-version"), "1.4.2\n");
    // Not known to be ours: it may be the user's.
    EXPECT_EQ(read_file(dirs.install / "lib" / "old.txt"), "old");
    EXPECT_TRUE(fs::is_symlink(dirs.bin / "orilo"));
    EXPECT_FALSE(report.own_command_kept);
}

// The update after an install of its own keeps what the user added or changed there.
TEST_F(TerminalLink, AnUpdateKeepsTheUsersFiles) {
    write_file(shipped / "README", "shipped readme");
    write_file(shipped / "fake-orilo-version", "1.0.0\n");
    ASSERT_EQ(run().outcome.kind, Kind::NewlyInstalled);
    write_file(dirs.install / "README", "my notes");
    write_file(dirs.install / "lib" / "plugin.txt", "my plugin");

    // The shipped client goes from 1.0.0 to 1.4.2. core.txt is still as installed and gets
    // replaced; README was edited and plugin.txt added by the user, so both stay.
    write_file(shipped / "fake-orilo-version", "1.4.2\n");
    write_file(shipped / "lib" / "core.txt", "newer core");
    const TerminalLinkReport report = run();
    EXPECT_EQ(report.outcome.kind, Kind::Updated);
    EXPECT_EQ(run_to_end(installed_version(dirs.bin / "orilo")).version, "1.4.2");
    EXPECT_EQ(read_file(dirs.install / "lib" / "core.txt"), "newer core");
    EXPECT_EQ(read_file(dirs.install / "README"), "my notes");
    EXPECT_EQ(read_file(dirs.install / "lib" / "plugin.txt"), "my plugin");
}

TEST_F(TerminalLink, KeepsTheSameOrANewerVersion) {
    fake_client(dirs.install, "1.4.2");
    // Differs from the shipped text, so a copy that should not happen would show.
    write_file(dirs.install / "lib" / "core.txt", "installed core");
    auto same = run();
    EXPECT_EQ(same.outcome.kind, Kind::UpToDate);
    EXPECT_TRUE(same.path_line);
    EXPECT_EQ(read_file(dirs.install / "lib" / "core.txt"), "installed core");
    EXPECT_TRUE(fs::is_symlink(dirs.bin / "orilo"));

    // Removed so that the next run has to make the link again, which it does even when it keeps a
    // newer client.
    fs::remove(dirs.bin / "orilo");
    write_file(dirs.install / "fake-orilo-version", "2.0.0\n");
    auto newer = run();
    EXPECT_EQ(newer.outcome.kind, Kind::NewerKept);
    EXPECT_EQ(newer.path_line, std::nullopt);  // no PATH check
    EXPECT_EQ(read_file(dirs.install / "lib" / "core.txt"), "installed core");
    EXPECT_TRUE(fs::is_symlink(dirs.bin / "orilo"));
}

TEST_F(TerminalLink, KeepsWhatGivesNoVersion) {
    // Runs but prints nothing, so its version is unknown: it is neither replaced nor linked.
    write_file(dirs.install / "orilo", "#!/bin/sh\n", true);
    auto silent = run();
    EXPECT_EQ(silent.outcome.kind, Kind::UnknownKept);
    EXPECT_EQ(silent.path_line, std::nullopt);
    EXPECT_EQ(read_file(dirs.install / "orilo"), "#!/bin/sh\n");
    // Looks at the entry itself, since fs::exists on the path alone would also be false for a
    // dangling link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dirs.bin / "orilo")));

    fs::remove(dirs.install / "orilo");
    // A dangling link still counts as something installed, and must not be taken for an empty
    // place.
    fs::create_symlink(dir / "nowhere", dirs.install / "orilo");
    EXPECT_EQ(run().outcome.kind, Kind::UnknownKept);
    EXPECT_EQ(fs::read_symlink(dirs.install / "orilo"), dir / "nowhere");
}

TEST_F(TerminalLink, KeepsAnExistingCommand) {
    write_file(dirs.bin / "orilo", "mine", true);
    const TerminalLinkReport installed = run();
    EXPECT_EQ(installed.outcome.kind, Kind::NewlyInstalled);
    EXPECT_TRUE(installed.own_command_kept);
    EXPECT_EQ(read_file(dirs.bin / "orilo"), "mine");

    fs::remove(dirs.bin / "orilo");
    // A link that points anywhere but the installed program is the user's own, even if its target
    // does not exist.
    fs::create_symlink(dir / "elsewhere", dirs.bin / "orilo");
    const TerminalLinkReport same = run();
    EXPECT_EQ(same.outcome.kind, Kind::UpToDate);
    EXPECT_TRUE(same.own_command_kept);
    EXPECT_EQ(fs::read_symlink(dirs.bin / "orilo"), dir / "elsewhere");

    fs::remove(dirs.bin / "orilo");
    EXPECT_FALSE(run().own_command_kept);
    EXPECT_FALSE(run().own_command_kept);  // its own link, from the run before
}

TEST_F(TerminalLink, NoLinkWhenTheBinFolderIsTheInstallFolder) {
    // The trailing slash makes the two paths differ as text though they name one folder. A link
    // made here would replace the program with a link to itself.
    dirs.bin = dirs.install.string() + "/";
    auto report = run();
    EXPECT_EQ(report.outcome.kind, Kind::NewlyInstalled);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dirs.install / "orilo")));
}

TEST_F(TerminalLink, NewInstallLeavesTheUsersOwnEntriesAlone) {
    dirs.install = dirs.bin;  // ~/.local/bin, which holds the user's own lib folder
    write_file(dirs.bin / "lib" / "mine.txt", "the user's own");
    auto report = run();
    // A new install does not merge into a `lib` that was there before. It fails, names that entry,
    // and leaves nothing of its own behind.
    EXPECT_EQ(report.outcome.kind, Kind::LinkFailed);
    EXPECT_TRUE(report.outcome.message.starts_with("could not copy orilo code: "));
    EXPECT_NE(report.outcome.message.find((dirs.bin / "lib").string()), std::string::npos);
    EXPECT_EQ(names_in(dirs.bin), (std::vector<std::string>{"lib"}));
    EXPECT_EQ(read_file(dirs.bin / "lib" / "mine.txt"), "the user's own");
}

// Each part removes its obstacle before the next, so that one failure does not hide another.
TEST_F(TerminalLink, Failures) {
    // This is the path of dirs.install itself, taken by a regular file.
    write_file(dirs.install.parent_path() / "orilo", "a file where the folder goes");
    auto blocked = run();
    EXPECT_EQ(blocked.outcome.kind, Kind::LinkFailed);
    EXPECT_TRUE(blocked.outcome.message.starts_with("could not copy orilo code: "));
    fs::remove(dirs.install.parent_path() / "orilo");

    // A named pipe cannot be copied like a file: opening it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo((shipped / "lib" / "pipe").c_str(), 0600), 0);
    auto fifo = run();
    EXPECT_EQ(fifo.outcome.kind, Kind::LinkFailed);
    EXPECT_TRUE(fifo.outcome.message.starts_with("could not copy orilo code: "));
    fs::remove(shipped / "lib" / "pipe");

    // Relies on the failed runs above not having made the bin folder. The copy now succeeds, so
    // the message is about the link.
    write_file(home / ".local" / "bin", "a file where the bin folder goes");
    auto unlinked = run();
    EXPECT_EQ(unlinked.outcome.kind, Kind::LinkFailed);
    EXPECT_TRUE(unlinked.outcome.message.starts_with("could not link orilo: "));

    // The bin folder is still blocked, yet the error is about the bundled program: its version is
    // checked before any linking.
    write_file(shipped / "orilo", "#!/bin/sh\necho nothing\n", true);
    EXPECT_EQ(run().outcome,
              (TerminalLinkOutcome{Kind::LinkFailed,
                                   "the bundled orilo code does not answer --version"}));
}

TEST_F(TerminalLink, PathFromTheLoginShellOrTheEnvironment) {
    // The entry ends in a slash and must still match the bin folder.
    shell_reports("/usr/bin:" + dirs.bin.string() + "/");
    EXPECT_EQ(run().path_line, std::nullopt);

    // Without the marker, or without a shell, the environment's PATH counts.
    ScopedEnv path("PATH", "/usr/bin:/bin:" + dirs.bin.string());
    write_file(shell, "#!/bin/sh\necho no marker here\n", true);
    EXPECT_EQ(run().path_line, std::nullopt);
    ScopedEnv no_shell("SHELL", "");
    EXPECT_EQ(run().path_line, std::nullopt);
}

// PATH cannot hold a folder whose name has a ":": that is reported, not taken for present.
TEST_F(TerminalLink, ABinFolderWithAColonIsReportedApart) {
    // Also installs the client, which is why the second run finds it up to date.
    EXPECT_FALSE(run().folder_cannot_be_on_path);
    dirs.bin = dir / "a:b";
    // PATH is split at each colon, so this entry reads as a folder ending in "a" and another named
    // "b". Finding the whole text in PATH must not count as a match.
    shell_reports("/usr/bin:" + dirs.bin.string());
    const TerminalLinkReport report = run();
    EXPECT_EQ(report.outcome.kind, Kind::UpToDate);
    EXPECT_EQ(report.path_line, std::nullopt);
    EXPECT_TRUE(report.folder_cannot_be_on_path);
    EXPECT_EQ(fs::read_symlink(dirs.bin / "orilo"), dirs.install / "orilo");
}

TEST_F(TerminalLink, ShellThatSaysNothingInTime) {
    write_file(shell, "#!/bin/sh\nsleep 30\n", true);
    // Holds the bin folder, so an empty path_line shows that this PATH was used once the shell
    // gave no answer in time.
    ScopedEnv path("PATH", "/usr/bin:/bin:" + dirs.bin.string());
    EXPECT_EQ(run().path_line, std::nullopt);
}

TEST_F(TerminalLink, TheShellIsAskedAsALoginShell) {
    write_file(shell, "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + (dir / "args").string() + "\n", true);
    run();
    // The backslashes are literal: the script prints its arguments through %s, which leaves them
    // as they are. The command starts with a line break so that the marker gets its own line,
    // whatever the shell's startup files printed before.
    EXPECT_EQ(read_file(dir / "args"),
              "-l\n-i\n-c\nprintf '\\n__ORILO_DOZODUV_PATH__=%s\\n' \"$PATH\"\n");
}

TEST_F(TerminalLink, RunsStartedTogetherRunOneAfterAnother) {
    fake_client(dirs.install, "1.0.0");
    std::mutex mutex;
    std::condition_variable posted;
    std::vector<TerminalLinkReport> reports;
    {
        // Declared in an inner scope so that the runtime is gone before the reports are read
        // without the lock. `lock` comes later and is released first, so a late callback can still
        // take the mutex.
        WorkerRuntime runtime;
        for (int i = 0; i < 3; ++i) {
            runtime.spawn(terminal_link_task(shipped, dirs, [&](TerminalLinkReport report) {
                std::lock_guard lock(mutex);
                reports.push_back(std::move(report));
                posted.notify_all();
            }));
        }
        std::unique_lock lock(mutex);
        posted.wait_for(lock, std::chrono::seconds(60), [&] { return reports.size() == 3; });
    }
    ASSERT_EQ(reports.size(), 3u);
    // The first run replaces 1.0.0, and the other two find 1.4.2 in place. Had they overlapped, a
    // second one could have seen 1.0.0 and reported an update too.
    EXPECT_EQ(reports[0].outcome.kind, Kind::Updated);
    EXPECT_EQ(reports[1].outcome.kind, Kind::UpToDate);
    EXPECT_EQ(reports[2].outcome.kind, Kind::UpToDate);
    EXPECT_EQ(
        names_in(dirs.install),
        (std::vector<std::string>{".orilo-desktop-files", "fake-orilo-version", "lib", "orilo"}));
    EXPECT_EQ(run_to_end(installed_version(dirs.bin / "orilo")).version, "1.4.2");
}

}  // namespace
}  // namespace orilo::client
