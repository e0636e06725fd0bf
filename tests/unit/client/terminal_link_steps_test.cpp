/*
 * Checks the steps that make the client usable from a terminal: comparing versions, choosing
 * folders, copying the files, linking the command and telling the user which PATH line to add.
 * install_bundle() carries most of the rules: it records what it wrote in a manifest, and a later
 * update uses that record to tell its own files from the user's. The tests work on real files in
 * temporary folders, and the PATH line is run by a real shell, because the outcome matters more
 * than the text.
 */
#include "client/terminal_link_steps.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <map>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace orilo::client {
namespace {

using testing_support::names_in;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;
using Kind = TerminalLinkOutcome::Kind;

// The script passes through two shells, the one popen() starts and the one in single quotes, so a
// single quote inside it must already be escaped by the caller. Returns what the script wrote to
// standard output.
std::string run_sh(const std::string& script) {
    std::string out;
    FILE* pipe = ::popen(("sh -c '" + script + "'").c_str(), "r");
    std::array<char, 256> buffer{};
    while (auto got = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), got);
    ::pclose(pipe);
    return out;
}

TEST(InstallOutcome, Table) {
    // The second argument says whether a client is installed and which version it reports. An
    // installed 1.4.2-rc.1 is older than 1.4.2 and gets updated, build data such as +b9 is
    // ignored, and 1.10.0 counts as newer because its parts compare as numbers. An unreadable
    // version is left alone.
    EXPECT_EQ(install_outcome("1.4.2", {false, std::nullopt}).kind, Kind::NewlyInstalled);
    EXPECT_EQ(install_outcome("1.4.2", {true, std::nullopt}).kind, Kind::UnknownKept);
    EXPECT_EQ(install_outcome("1.4.2", {true, "1.4.1"}).kind, Kind::Updated);
    EXPECT_EQ(install_outcome("1.4.2", {true, "1.4.2-rc.1"}).kind, Kind::Updated);
    EXPECT_EQ(install_outcome("1.4.2", {true, "1.4.2+b9"}).kind, Kind::UpToDate);
    EXPECT_EQ(install_outcome("1.4", {true, "1.4.0"}).kind, Kind::UpToDate);
    EXPECT_EQ(install_outcome("1.4.2", {true, "1.10.0"}).kind, Kind::NewerKept);
}

TEST(TerminalLinkDir, EnvironmentOrHome) {
    TableEnvironment env;
    EXPECT_EQ(terminal_link_dir("/h", env),
              (TerminalLinkDirs{"/h/.local/share/orilo", "/h/.local/bin"}));
    env.variables = {{"ORILO_INSTALL_DIR", "rel/inst"}, {"ORILO_BIN_DIR", ""}};
    // A relative value is returned as given, and link_command() copes with it later; an empty one
    // falls back to the folder below home.
    EXPECT_EQ(terminal_link_dir("/h", env), (TerminalLinkDirs{"rel/inst", "/h/.local/bin"}));
}

TEST(PathLine, OnPathOrTheExportLine) {
    EXPECT_EQ(path_line("/h/.local/bin", "/usr/bin:/h/.local/bin"), std::nullopt);
    // Folders are compared in normalized form, so a trailing slash, a double slash or a "." still
    // matches.
    EXPECT_EQ(path_line("/h/.local/bin", "/usr/bin:/h/.local/bin/::"), std::nullopt);
    EXPECT_EQ(path_line("/h/.local/bin/", "/h//.local/./bin"), std::nullopt);
    EXPECT_EQ(path_line("/h/.local/bin", "/usr/bin::/bin"), "export PATH=\"/h/.local/bin:$PATH\"");
    EXPECT_EQ(path_line("/h/.local/bin", ""), "export PATH=\"/h/.local/bin:$PATH\"");
    // A colon separates PATH entries, so no export line could add this folder and none is offered.
    EXPECT_EQ(path_line("/h/a:b", "/usr/bin"), std::nullopt);
    EXPECT_EQ(path_line("/h/a$b", "/usr/bin"), "export PATH=\"/h/a\\$b:$PATH\"");
}

TEST(PathLine, TheLineRunBySh) {
    for (std::string folder :
         {"/tmp/plain", "/tmp/with space", "/tmp/q\"uote", "/tmp/d$ollar",
          "/tmp/$(touch /tmp/orilo-pwned)", "/tmp/b`tick`", "/tmp/back\\slash", "/tmp/it's"}) {
        auto line = path_line(folder, "/usr/bin:/bin");
        ASSERT_TRUE(line) << folder;
        // Quote the line for the outer sh -c '...'.
        std::string quoted;
        // Each single quote becomes '\'' (close, escaped quote, reopen), so "it's" is passed as
        // it'\''s and reaches the inner shell unchanged.
        for (char c : *line + "; printf %s \"$PATH\"")
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        // The inner shell starts from a known PATH, so the output must be exactly the folder in
        // front of it. A character left unescaped would be expanded and change the result.
        EXPECT_EQ(run_sh("PATH=/usr/bin:/bin; " + quoted), folder + ":/usr/bin:/bin") << *line;
    }
    // The file would exist if the $(...) in one of the folder names had been executed.
    EXPECT_FALSE(fs::exists("/tmp/orilo-pwned"));
}

// A relative install folder (no home known, or a relative ORILO_INSTALL_DIR) must not give a
// link that is read relative to the bin folder and so points nowhere.
TEST(LinkCommand, RelativeTargetStillReachesTheClient) {
    TempDir dir;
    write_file(dir / "install" / "orilo", "client", true);
    const auto saved = fs::current_path();
    fs::current_path(dir.path());
    auto linked = link_command(fs::path("install") / "orilo", fs::path("bin") / "orilo");
    // Restored before the ASSERT, which would otherwise return with the process still inside the
    // temporary folder.
    fs::current_path(saved);
    ASSERT_TRUE(linked);
    // A relative link is read from the folder that holds it: "install/orilo" would lead to
    // bin/install/orilo, which does not exist.
    EXPECT_TRUE(fs::read_symlink(dir / "bin" / "orilo").is_absolute());
    EXPECT_EQ(read_file(dir / "bin" / "orilo"), "client");
}

TEST(LinkCommand, OnlyWhereNothingExists) {
    TempDir dir;
    auto target = dir / "install" / "orilo";
    // The target has not been created; the link and its missing bin folder are made all the same.
    ASSERT_TRUE(link_command(target, dir / "bin" / "orilo"));
    EXPECT_EQ(fs::read_symlink(dir / "bin" / "orilo"), target);
    EXPECT_EQ(link_command(target, dir / "bin" / "orilo").value(), CommandLink::Ours);

    write_file(dir / "bin2" / "orilo", "mine");
    EXPECT_EQ(link_command(target, dir / "bin2" / "orilo").value(), CommandLink::UsersOwn);
    EXPECT_EQ(read_file(dir / "bin2" / "orilo"), "mine");

    fs::create_directories(dir / "bin3");
    // A dangling link is still an entry of the user's. A check that follows links would report
    // nothing there, so the link itself has to be looked at.
    fs::create_symlink(dir / "nowhere", dir / "bin3" / "orilo");
    EXPECT_EQ(link_command(target, dir / "bin3" / "orilo").value(), CommandLink::UsersOwn);
    EXPECT_EQ(fs::read_symlink(dir / "bin3" / "orilo"), dir / "nowhere");

    // With a plain file where the bin folder should be, the folder cannot be made and the call
    // reports an error.
    write_file(dir / "file", "x");
    EXPECT_FALSE(link_command(target, dir / "file" / "orilo"));
}

TEST(CopyTree, FilesFoldersAndPermissionBits) {
    TempDir dir;
    write_file(dir / "src" / "orilo", "client", true);
    write_file(dir / "src" / "lib" / "a.txt", "a");
    ::chmod((dir / "src" / "lib" / "a.txt").c_str(), 0640);
    ASSERT_TRUE(copy_tree(dir / "src", dir / "dst" / "deep"));
    EXPECT_EQ(read_file(dir / "dst" / "deep" / "orilo"), "client");
    EXPECT_EQ(read_file(dir / "dst" / "deep" / "lib" / "a.txt"), "a");
    EXPECT_EQ(fs::status(dir / "dst" / "deep" / "orilo").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(dir / "dst" / "deep" / "lib" / "a.txt").permissions(), fs::perms(0640));

    // A pipe is neither a file nor a folder, and opening one to read could wait forever for a
    // writer. The copy fails with a message naming the entry.
    ASSERT_EQ(::mkfifo((dir / "src" / "lib" / "pipe").c_str(), 0600), 0);
    auto failed = copy_tree(dir / "src", dir / "dst2");
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("pipe"), std::string::npos);
    EXPECT_FALSE(copy_tree(dir / "missing", dir / "dst3"));
}

// Starts with a small shipped copy and no install folder, not even its parents, so each test
// decides what is already installed.
class InstallBundle : public ::testing::Test {
  protected:
    void SetUp() override {
        write_file(shipped / "orilo", "new client", true);
        write_file(shipped / "lib" / "core.txt", "new core");
    }
    TempDir dir;
    fs::path shipped = dir / "app" / "orilo";
    fs::path install = dir / "home" / ".local" / "share" / "orilo";
};

TEST_F(InstallBundle, NewInstallIntoMissingFolders) {
    ASSERT_TRUE(install_bundle(shipped, install));
    // .orilo-desktop-files is the manifest that later updates go by; it is not part of the shipped
    // copy.
    EXPECT_EQ(names_in(install),
              (std::vector<std::string>{".orilo-desktop-files", "lib", "orilo"}));
    EXPECT_EQ(read_file(install / "orilo"), "new client");
    EXPECT_EQ(read_file(install / "lib" / "core.txt"), "new core");
}

// An install made before manifests were kept: the files of shipped names are replaced, every
// other file is kept, as it may be the user's.
TEST_F(InstallBundle, OverAnInstallWithoutManifestReplacesOnlyShippedNames) {
    write_file(install / "orilo", "old client", true);
    write_file(install / "lib" / "core.txt", "old core");
    write_file(install / "lib" / "added.txt", "the user's own");
    write_file(install / "notes", "kept");
    ASSERT_TRUE(install_bundle(shipped, install));
    EXPECT_EQ(names_in(install),
              (std::vector<std::string>{".orilo-desktop-files", "lib", "notes", "orilo"}));
    EXPECT_EQ(read_file(install / "orilo"), "new client");
    EXPECT_EQ(read_file(install / "lib" / "core.txt"), "new core");
    EXPECT_EQ(read_file(install / "lib" / "added.txt"), "the user's own");
    EXPECT_EQ(read_file(install / "notes"), "kept");
}

// After an install of its own, an update replaces what it wrote and nobody changed, drops what
// it wrote and ships no more, and keeps everything else: the user's additions and edits, and
// whatever a symbolic link inside the install folder leads to.
TEST_F(InstallBundle, UpdateReplacesOnlyWhatItWrote) {
    write_file(shipped / "README", "old readme");
    write_file(shipped / "lib" / "gone.txt", "dropped in the next version");
    write_file(shipped / "share" / "data.txt", "old data");
    write_file(shipped / "lib" / "taken", "old");
    ASSERT_TRUE(install_bundle(shipped, install));

    // Each change below is one that the update must respect: an edited file, an added file, a
    // written file replaced by a folder, and a written folder replaced by a link to somewhere
    // else.
    write_file(install / "README", "the user's notes");
    write_file(install / "lib" / "added.txt", "the user's own");
    fs::remove(install / "lib" / "taken");
    fs::create_directories(install / "lib" / "taken");
    fs::remove_all(install / "share");
    write_file(dir / "elsewhere" / "data.txt", "outside the install folder");
    fs::create_symlink(dir / "elsewhere", install / "share");

    fs::remove(shipped / "lib" / "gone.txt");
    write_file(shipped / "orilo", "newer client", true);
    write_file(shipped / "README", "new readme");
    write_file(shipped / "lib" / "core.txt", "newer core");
    write_file(shipped / "share" / "data.txt", "new data");
    write_file(shipped / "lib" / "new.txt", "new in this version");
    ASSERT_TRUE(install_bundle(shipped, install));

    EXPECT_EQ(read_file(install / "orilo"), "newer client");
    EXPECT_EQ(read_file(install / "lib" / "core.txt"), "newer core");
    EXPECT_EQ(read_file(install / "lib" / "new.txt"), "new in this version");
    // Removed because the first install wrote it, nobody changed it and the new version has no
    // such file.
    EXPECT_FALSE(fs::exists(install / "lib" / "gone.txt"));
    EXPECT_EQ(read_file(install / "README"), "the user's notes");
    EXPECT_EQ(read_file(install / "lib" / "added.txt"), "the user's own");
    EXPECT_TRUE(fs::is_directory(install / "lib" / "taken"));
    // Going through the share link would have put "new data" in a file outside the install folder.
    EXPECT_EQ(read_file(dir / "elsewhere" / "data.txt"), "outside the install folder");
    EXPECT_EQ(names_in(dir / "elsewhere"), std::vector<std::string>{"data.txt"});

    // What it kept is not taken for its own at the next update either.
    write_file(shipped / "README", "newest readme");
    // The second update left README alone. Had it recorded the user's text in the manifest, this
    // one would find the file unchanged since then and overwrite it.
    ASSERT_TRUE(install_bundle(shipped, install));
    EXPECT_EQ(read_file(install / "README"), "the user's notes");
    EXPECT_EQ(read_file(install / "lib" / "core.txt"), "newer core");
}

TEST_F(InstallBundle, FailuresLeaveNoStagingBehind) {
    write_file(install / "orilo", "old client", true);
    // The pipe makes the copy fail after the install has begun. Just the old client may be left:
    // neither a staging folder, nor a manifest, nor a partly written lib, so the copying has to
    // succeed before the installed files are touched.
    ASSERT_EQ(::mkfifo((shipped / "lib" / "pipe").c_str(), 0600), 0);
    ASSERT_FALSE(install_bundle(shipped, install));
    EXPECT_EQ(names_in(install), (std::vector<std::string>{"orilo"}));
    EXPECT_EQ(read_file(install / "orilo"), "old client");

    write_file(dir / "plain", "x");
    // A plain file in place of the install folder is an error, and its content is kept.
    EXPECT_FALSE(install_bundle(shipped, dir / "plain"));
    EXPECT_EQ(read_file(dir / "plain"), "x");
}

TEST_F(InstallBundle, NewInstallTargetWithForeignEntries) {
    EXPECT_TRUE(check_new_install_target(shipped, install));  // missing folder: nothing in the way
    write_file(install / "lib" / "mine.txt", "the user's own");
    // install_bundle() would merge into an existing lib, but for a new install a shipped name
    // already taken is a reason to refuse. The check names the entry in the way and changes
    // nothing on disk.
    auto refused = check_new_install_target(shipped, install);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find((install / "lib").string()), std::string::npos);
    EXPECT_EQ(read_file(install / "lib" / "mine.txt"), "the user's own");
}

}  // namespace
}  // namespace orilo::client
