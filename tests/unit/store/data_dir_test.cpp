/*
 * Checks how the data folder and the home folder are found, how a path is shortened for display,
 * and how paths become strings. Environment lookups go through a table filled by each test instead
 * of the real process environment, so results do not depend on the machine. For the data folder
 * the rows show the order: the override, then an absolute XDG_DATA_HOME, then the default below
 * the home folder, and a folder under "." when there is no home.
 */
#include "store/data_dir.h"

#include <gtest/gtest.h>

#include "store/paths.h"
#include "support/temp_dir.h"

namespace orilo {
namespace {

struct DirCase {
    // Also becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores and must be unique.
    const char* name;
    std::map<std::string, std::string> variables;
    // No value means the account has no entry, while an empty string is an entry with an empty
    // home. Both count as having no home.
    std::optional<std::string> account_home;
    std::string data_dir;
    std::string home_or_dot;
};

// gtest finds this by argument type and uses it in messages; otherwise it would print the raw
// bytes of the struct.
void PrintTo(const DirCase& c, std::ostream* os) {
    *os << c.name;
}

class DataDir : public testing::TestWithParam<DirCase> {};

TEST_P(DataDir, FollowsTheEnvironment) {
    const DirCase& c = GetParam();
    TableEnvironment env;
    env.variables = c.variables;
    env.home_entry = c.account_home;
    EXPECT_EQ(data_dir(env).native(), c.data_dir);
    EXPECT_EQ(home_dir_or_dot(env).native(), c.home_or_dot);
}

// An override is taken as it stands, relative or with blanks around it, unless it is wholly blank
// or not UTF-8. A relative XDG_DATA_HOME is ignored instead. In the last row XDG_DATA_HOME is
// absolute, but with no home to be found the result is still "./.orilo-desktop".
INSTANTIATE_TEST_SUITE_P(
    Environments, DataDir,
    testing::Values(
        DirCase{"override",
                {{"ORILO_DOZODUV_DATA_DIR", "/data"}, {"HOME", "/h"}},
                "/acct",
                "/data",
                "/h"},
        DirCase{"override_keeps_blanks",
                {{"ORILO_DOZODUV_DATA_DIR", " /d "}},
                "/acct",
                " /d ",
                "/acct"},
        DirCase{
            "override_relative", {{"ORILO_DOZODUV_DATA_DIR", "rel/d"}}, std::nullopt, "rel/d", "."},
        DirCase{"override_blank_ignored",
                {{"ORILO_DOZODUV_DATA_DIR", " \t\u3000"}, {"HOME", "/h"}},
                std::nullopt,
                "/h/.local/share/orilodesktop",
                "/h"},
        DirCase{"override_invalid_utf8_ignored",
                {{"ORILO_DOZODUV_DATA_DIR", "/d\xFF"}, {"HOME", "/h"}},
                std::nullopt,
                "/h/.local/share/orilodesktop",
                "/h"},
        DirCase{"xdg",
                {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}},
                std::nullopt,
                "/x/orilodesktop",
                "/h"},
        DirCase{"xdg_relative_ignored",
                {{"XDG_DATA_HOME", "x"}, {"HOME", "/h"}},
                std::nullopt,
                "/h/.local/share/orilodesktop",
                "/h"},
        DirCase{"xdg_empty_ignored",
                {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
                std::nullopt,
                "/h/.local/share/orilodesktop",
                "/h"},
        DirCase{"home_empty_uses_account",
                {{"HOME", ""}},
                "/acct",
                "/acct/.local/share/orilodesktop",
                "/acct"},
        DirCase{"account_home_empty", {}, "", "./.orilo-desktop", "."},
        DirCase{
            "no_home_at_all", {{"XDG_DATA_HOME", "/x"}}, std::nullopt, "./.orilo-desktop", "."}),
    [](const testing::TestParamInfo<DirCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(EnvNonBlank, ReturnsTheUntrimmedValue) {
    TableEnvironment env;
    // B holds an em space and a newline: blank covers Unicode spaces too. D is left out on purpose
    // and gives the same answer as a blank value.
    env.variables = {{"A", "  v "}, {"B", "\u2003\n"}, {"C", ""}};
    EXPECT_EQ(env_non_blank("A", env), "  v ");
    EXPECT_EQ(env_non_blank("B", env), std::nullopt);
    EXPECT_EQ(env_non_blank("C", env), std::nullopt);
    EXPECT_EQ(env_non_blank("D", env), std::nullopt);
}

struct DisplayCase {
    std::string home;
    std::string path;
    std::string shown;
};

TEST(DisplayPath, ReplacesTheHomeFolderOnly) {
    // The match has to end at a slash or at the end of the path, which is why "/home/anabel" stays
    // whole. A home of "/" shortens nothing, not even itself.
    const DisplayCase cases[] = {
        {"/home/ana", "/home/ana", "~"},
        {"/home/ana", "/home/ana/src", "~/src"},
        {"/home/ana", "/home/ana/", "~/"},
        {"/home/ana", "/home/anabel", "/home/anabel"},
        {"/home/ana", "/srv/home/ana", "/srv/home/ana"},
        {"/home/ana", "relative", "relative"},
        {"/", "/", "/"},
        {"/", "/etc", "/etc"},
    };
    for (const DisplayCase& c : cases) {
        TableEnvironment env;
        env.variables = {{"HOME", c.home}};
        EXPECT_EQ(display_path(c.path, env), c.shown) << c.home << " " << c.path;
    }
    // No home at all: "." is the home, and a path under "./" is shown under "~".
    TableEnvironment none;
    EXPECT_EQ(display_path("/etc", none), "/etc");
    // An empty home from the password database counts as no home.
    TableEnvironment empty;
    empty.variables = {{"HOME", ""}};
    empty.home_entry = "";
    EXPECT_EQ(display_path("/x", empty), "/x");
}

TEST(Paths, VerbatimPrefixes) {
    // Without the C++ escapes, \\?\UNC\server\share becomes \\server\share, and \\?\C:\x becomes
    // C:\x.
    EXPECT_EQ(strip_verbatim_prefix("\\\\?\\UNC\\server\\share"), "\\\\server\\share");
    EXPECT_EQ(strip_verbatim_prefix("\\\\?\\C:\\x"), "C:\\x");
    EXPECT_EQ(strip_verbatim_prefix("/home/ana"), "/home/ana");
}

TEST(Paths, CanonicalPathResolvesOrKeepsThePath) {
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir / "real");
    std::filesystem::create_directory_symlink(dir / "real", dir / "link");
    // The expected value is resolved as well, because the temporary folder may itself lie behind a
    // link.
    const std::string real = std::filesystem::canonical(dir / "real").native();
    EXPECT_EQ(canonical_path_string(dir / "link"), real);
    EXPECT_EQ(canonical_path_string(dir.path() / "real" / ".." / "real"), real);
    // Nothing here can be resolved, so the path comes back as given, with its ".." still in it.
    EXPECT_EQ(canonical_path_string("/no/such/folder/../x"), "/no/such/folder/../x");
    // The result must be valid UTF-8, so the byte FF turns into U+FFFD, whose encoding is EF BF
    // BD.
    EXPECT_EQ(canonical_path_string("/no/such/\xFF"), "/no/such/\xEF\xBF\xBD");
    EXPECT_EQ(canonical_path_string(std::string("/a\0b", 4)), std::string("/a\0b", 4));
}

}  // namespace
}  // namespace orilo
