/*
 * Checks how the client program is found and described. locate_orilo_binary() takes the first
 * answer from the Settings value, the copy shipped beside the app, the PATH and the usual install
 * folders; a Settings value that leads nowhere is an error and does not fall through to the rest.
 * The helpers for PATH search, install candidates and the resource folder are also tested alone.
 * Tests that change the current folder or the language put it back, since both belong to the whole
 * process.
 */
#include "client/orilo_binary.h"

#include <gtest/gtest.h>

#include <map>

#include "i18n/embedded.h"
#include "i18n/languages.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace orilo::client {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

// A program folder, a home and an environment, all inside one temporary folder.
class Locate : public ::testing::Test {
  protected:
    fs::path program() const { return root / "app" / "orilo-desktop"; }
    fs::path shipped() const { return root / "app" / "orilo" / "orilo"; }
    fs::path home() const { return root / "home"; }

    // The context points at env and is built anew for each locate(), so a test can edit
    // env.variables between calls and the next search sees it.
    LocateContext context() const { return {program(), &env}; }

    Result<OriloBinary, std::string> locate(std::optional<std::string> setting) const {
        return locate_orilo_binary(setting, home(), context());
    }

    void SetUp() override {
        // The program must exist as a file because the shipped copy is looked up from its
        // canonical path, which needs a path that can be resolved.
        write_file(program(), "#!/bin/sh\n", true);
        // The "::" leaves an empty entry, meaning the current folder, between bin1 and bin2.
        // Neither folder exists until a test writes a program into it.
        env.variables["PATH"] = (root / "bin1").string() + "::" + (root / "bin2").string();
    }

    TempDir dir;
    // Initialized from dir, so it has to be declared after it.
    fs::path root = dir.path();
    TableEnvironment env;
};

TEST_F(Locate, SettingCommandNameIsSearchedOnPath) {
    write_file(root / "bin2" / "orilo-dev", "x", true);
    write_file(shipped(), "x", true);
    // A value without a slash is trimmed and searched on the PATH. It wins over the shipped copy,
    // which is present here too.
    auto found = locate("  orilo-dev \n");
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found->program, root / "bin2" / "orilo-dev");
    EXPECT_EQ(found->source, BinarySource::Settings);
    EXPECT_TRUE(found->prefix_args.empty());

    // The shipped copy has this very name, yet it is not used: a name set in Settings must be on
    // the PATH. The message quotes the trimmed name.
    auto missing = locate(" orilo ");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "`orilo` is not on the PATH.");
}

TEST_F(Locate, ErrorTextsInSpanish) {
    i18n::set_current_language("es");
    auto missing = locate("orilo");
    auto absent = locate((root / "missing").string());
    i18n::set_current_language("en");
    EXPECT_EQ(missing.error(), "`orilo` is not on the PATH.");
    EXPECT_EQ(absent.error(), "El binario de orilo configurado en Ajustes no existe: " +
                                  (root / "missing").string());
}

TEST_F(Locate, SettingPathHasNoFallback) {
    write_file(shipped(), "x", true);
    write_file(root / "bin1" / "orilo", "x", true);
    fs::create_directories(root / "folder");
    // A slash makes the value a path, so the orilo in bin1 is not considered. A folder counts as
    // missing, and "~" is not expanded to the home folder.
    for (std::string value : {(root / "folder").string(), (root / "missing").string(),
                              std::string("~/orilo"), std::string("./orilo")}) {
        auto result = locate(value);
        ASSERT_FALSE(result.ok()) << value;
        EXPECT_EQ(result.error(), "The orilo binary set in Settings does not exist: " + value);
    }
    fs::create_symlink(root / "nowhere", root / "dangling");
    EXPECT_FALSE(locate((root / "dangling").string()).ok());

    fs::create_symlink(root / "bin1" / "orilo", root / "link");
    auto linked = locate((root / "link").string());
    ASSERT_TRUE(linked.ok());
    // The link itself is kept as the program, not the file it leads to.
    EXPECT_EQ(linked->program, root / "link");
    EXPECT_EQ(linked->source, BinarySource::Settings);
}

TEST_F(Locate, BlankSettingIsNoSetting) {
    write_file(shipped(), "x", true);
    // U+3000, the ideographic space, is trimmed like the ASCII whitespace, which leaves nothing of
    // the value.
    auto found = locate(" \t\u3000");
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found->source, BinarySource::Shipped);
    EXPECT_EQ(found->program, shipped());
}

TEST_F(Locate, ShippedThenPathThenInstallCandidates) {
    fs::create_directories(shipped());  // a folder is no shipped copy
    write_file(root / "bin2" / "orilo", "x", true);
    auto on_path = locate(std::nullopt);
    ASSERT_TRUE(on_path.ok());
    EXPECT_EQ(on_path->source, BinarySource::Path);
    EXPECT_EQ(on_path->program, root / "bin2" / "orilo");

    fs::remove(root / "bin2" / "orilo");
    // Both install candidates are written without the executable bit, so being a file is enough to
    // be found here.
    write_file(home() / ".local" / "share" / "orilo" / "orilo", "x");
    write_file(root / "install" / "orilo", "x");
    env.variables["ORILO_INSTALL_DIR"] = (root / "install").string();
    // An empty variable counts as unset; otherwise it would put "/orilo" among the candidates.
    env.variables["ORILO_BIN_DIR"] = "";
    auto installed = locate(std::nullopt);
    ASSERT_TRUE(installed.ok());
    EXPECT_EQ(installed->source, BinarySource::Installed);
    EXPECT_EQ(installed->program, root / "install" / "orilo");

    env.variables.erase("ORILO_INSTALL_DIR");
    EXPECT_EQ(locate(std::nullopt)->program, home() / ".local" / "share" / "orilo" / "orilo");
}

// The agent is started in the conversation's folder: a client found relative to our
// current folder must still be the one that runs there.
TEST_F(Locate, RelativeFindsBecomeAbsolute) {
    const fs::path cwd = root / "cwd";
    write_file(cwd / "bin" / "orilo", "x", true);
    write_file(cwd / "orilo", "x", true);
    write_file(cwd / "orilo-dev", "x", true);
    write_file(cwd / ".local" / "bin" / "orilo", "x", true);
    const auto saved = fs::current_path();
    // The searches run from cwd and their results are kept for later. The old folder is restored
    // before the first ASSERT, because a failing one returns at once and would leave the following
    // tests in a deleted folder.
    fs::current_path(cwd);
    auto setting_path = locate("bin/orilo");
    auto dotted = locate("./orilo");
    env.variables["PATH"] = (root / "nope").string() + "::";  // the empty entry: our folder
    auto setting_name = locate("orilo-dev");
    auto on_path = locate(std::nullopt);
    env.variables.erase("PATH");
    // Called directly because locate() passes the fixture's home. With PATH erased and no shipped
    // copy, the search reaches the candidates below ".".
    auto installed = locate_orilo_binary(std::nullopt, ".", context());
    fs::current_path(saved);

    struct Case {
        const char* name;
        Result<OriloBinary, std::string>& found;
        fs::path program;
    };
    Case cases[] = {
        {"setting path", setting_path, cwd / "bin" / "orilo"},
        {"setting path with a dot", dotted, cwd / "orilo"},
        {"setting name in the current folder", setting_name, cwd / "orilo-dev"},
        {"empty PATH entry", on_path, cwd / "orilo"},
        {"install candidate below home \".\"", installed, cwd / ".local" / "bin" / "orilo"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.found.ok());
        EXPECT_TRUE(c.found->program.is_absolute()) << c.found->program;
        // Compares the files rather than the spelling, as "./orilo" made absolute may keep its dot
        // and the temporary folder may itself be reached through a link.
        EXPECT_TRUE(fs::equivalent(c.found->program, c.program)) << c.found->program;
    }
}

TEST_F(Locate, NothingFoundNamesTheInstallCommand) {
    env.variables.erase("PATH");
    auto result = locate(std::nullopt);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "orilo code is not installed. Install it with `" +
                                  std::string(i18n::install_command()) +
                                  "`, or set its path in Settings.");
}

TEST_F(Locate, ShippedCopyFollowsTheProgramsCanonicalPath) {
    write_file(shipped(), "x", true);
    fs::create_directories(root / "elsewhere");
    fs::create_symlink(program(), root / "elsewhere" / "orilo-desktop");
    // There is no orilo folder in elsewhere, so the copy is found only by resolving the link to
    // the real program first. The expected path is canonical as well, since the temporary folder
    // can contain links.
    EXPECT_EQ(shipped_orilo_binary(root / "elsewhere" / "orilo-desktop"), fs::canonical(shipped()));
    EXPECT_EQ(shipped_orilo_binary(std::nullopt), std::nullopt);
}

TEST(FindOnPath, EntriesInOrderEmptyOnesMeaningTheCurrentFolder) {
    TempDir dir;
    write_file(dir / "b" / "tool", "x");
    fs::create_directories(dir / "a" / "tool");  // a folder is skipped
    auto a = (dir / "a").string(), b = (dir / "b").string();
    EXPECT_EQ(find_on_path("tool", a + ":" + b), dir / "b" / "tool");
    EXPECT_EQ(find_on_path("tool", std::nullopt), std::nullopt);
    EXPECT_EQ(find_on_path("tool", a), std::nullopt);

    auto cwd = fs::current_path();
    fs::current_path(dir / "b");
    // The find stays relative here; locate_orilo_binary() is what makes it absolute.
    EXPECT_EQ(find_on_path("tool", "/nope::" + a), fs::path("tool"));
    EXPECT_EQ(find_on_path("tool", a + ":"), fs::path("tool"));
    // An empty PATH is one empty entry, the current folder, while an unset PATH above searches
    // nothing.
    EXPECT_EQ(find_on_path("tool", ""), fs::path("tool"));
    fs::current_path(cwd);
}

TEST(InstallCandidates, Order) {
    TableEnvironment env;
    // The variables come before the folders below home, ORILO_BIN_DIR first. A blank value is used
    // as it stands and gives " /orilo"; just an empty one is skipped.
    env.variables = {{"ORILO_BIN_DIR", "/x"}, {"ORILO_INSTALL_DIR", " "}};
    std::vector<fs::path> expected = {"/x/orilo",
                                      " /orilo",
                                      "/h/.local/bin/orilo",
                                      "/h/.local/share/orilo/orilo",
                                      "/opt/homebrew/bin/orilo",
                                      "/usr/local/bin/orilo"};
    EXPECT_EQ(install_candidates("/h", env), expected);
    env.variables = {{"ORILO_BIN_DIR", ""}};
    EXPECT_EQ(install_candidates("/h", env).front(), fs::path("/h/.local/bin/orilo"));
}

TEST(ClientResourceDir, OrdinaryAndBundleLayouts) {
    EXPECT_EQ(client_resource_dir("/opt/app/orilo-desktop"), fs::path("/opt/app/orilo"));
    EXPECT_EQ(client_resource_dir("/A.app/Contents/MacOS/orilo-desktop"),
              fs::path("/A.app/Contents/Resources/orilo"));
    // The bundle folder names are compared with their case, so "contents" falls back to the
    // ordinary layout with orilo beside the program.
    EXPECT_EQ(client_resource_dir("/A.app/contents/MacOS/x"),
              fs::path("/A.app/contents/MacOS/orilo"));
    EXPECT_EQ(client_resource_dir("/"), std::nullopt);
}

TEST(OriloBinary, NamesLabelsAndSameness) {
    OriloBinary shipped{"/opt/app/orilo/orilo", {}, BinarySource::Shipped};
    EXPECT_EQ(shipped.display_name(), "/opt/app/orilo/orilo");
    EXPECT_EQ(shipped.source_label("1.4.2"), "Bundled orilo code 1.4.2");
    EXPECT_EQ((OriloBinary{"x", {}, BinarySource::Settings}).source_label(std::nullopt),
              "orilo code, set in Settings");
    EXPECT_EQ((OriloBinary{"x", {}, BinarySource::Path}).source_label("2"), "orilo code 2 on PATH");
    EXPECT_EQ((OriloBinary{"x", {}, BinarySource::Installed}).source_label(std::nullopt),
              "Installed orilo code");
    i18n::set_current_language("es");
    EXPECT_EQ(shipped.source_label("1.4.2"), "orilo code 1.4.2 incluido con la app");
    i18n::set_current_language("en");
    // When a script is run through an interpreter, the last prefix argument is shown instead of
    // "node".
    EXPECT_EQ((OriloBinary{"node", {"a", "cli.js"}, BinarySource::Path}).display_name(), "cli.js");
    EXPECT_EQ((OriloBinary{"/a/\xFF", {}, BinarySource::Path}).display_name(), "/a/\xEF\xBF\xBD");

    // Paths are equal after normalization, so a double slash, a "." and a trailing slash make no
    // difference. The source and the prefix arguments must match too.
    EXPECT_EQ(shipped, (OriloBinary{"/opt//app/./orilo/orilo/", {}, BinarySource::Shipped}));
    EXPECT_NE(shipped, (OriloBinary{"/opt/app/orilo/orilo", {}, BinarySource::Path}));
    EXPECT_NE(shipped, (OriloBinary{"/opt/app/orilo/orilo", {"x"}, BinarySource::Shipped}));
    EXPECT_NE(shipped, (OriloBinary{"/opt/app/orilo", {}, BinarySource::Shipped}));
}

}  // namespace
}  // namespace orilo::client
