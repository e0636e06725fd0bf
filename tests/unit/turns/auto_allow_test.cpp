#include "app/auto_allow.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace orilo::app {
namespace {

using nlohmann::json;

TEST(NormalizePathLexically, WalksComponents) {
    struct Case {
        const char* path;
        const char* normal;
    };
    const Case cases[] = {
        {"/a/b/../c", "/a/c"}, {"/..", "/"},           {"a/./b", "a/b"},   {"../x", "x"},
        {"a//b/", "a/b"},      {"/a/b/../../..", "/"}, {"", ""},           {"./a", "a"},
        {"//a", "/a"},         {"a/..", ""},           {"/a/b/.", "/a/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalize_path_lexically(c.path), c.normal) << c.path;
}

// A working folder with a plain folder, links that stay inside, a link that leads out, a
// link that leads nowhere, and a sibling whose name starts with the folder's.
class AutoAllowFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        work = temp.folder("work").string();
        temp.folder("work/src/deep");
        temp.file("work/notes.txt");
        temp.folder("outside");
        temp.folder("work2");
        temp.link("work/inside_link", temp / "work/src");
        temp.link("work/out_link", temp / "outside");
        temp.link("work/dangling", temp / "outside/new-file");
        temp.link("work/deep_link", temp / "work/src/deep");
        temp.link("work_link", temp / "work");
    }

    testing_support::TempDir temp;
    std::string work;
};

TEST_F(AutoAllowFolder, EditsModeAllowsOnlyPathsThatLandInsideTheFolder) {
    struct Case {
        std::string path;
        bool allowed;
    };
    const Case cases[] = {
        {"src/main.c", true},
        {"new.c", true},
        {"src/../src/new.c", true},
        {"inside_link/file.c", true},
        {work + "/src/x.c", true},
        {"../other/file", false},
        {"/etc/hosts", false},
        {".", false},
        {"src/..", false},
        {work, false},
        {(temp / "work2/file").string(), false},
        {"newdir/../../x", false},
        // Links are followed as the kernel would follow them.
        {"out_link/file", false},
        {"out_link/../x", false},
        {"dangling", false},
        {"notes.txt/x", false},
        // Made folders, or a tool that tidies the path first, reach the link.
        {"newdir/../out_link/file", false},
        // Inside as the kernel walks it, outside once tidied.
        {"deep_link/../../x", false},
        {"deep_link/../x", true},
        {std::string("src/a\0b", 7), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(auto_allow(Mode::Edits, "edit", json{{"file_path", c.path}}, work), c.allowed)
            << c.path;
    }
}

TEST_F(AutoAllowFolder, TheWorkingFolderIsResolvedToo) {
    const std::string linked = (temp / "work_link").string();
    EXPECT_TRUE(auto_allow(Mode::Edits, "edit", json{{"file_path", "src/a.c"}}, linked));
    EXPECT_TRUE(auto_allow(Mode::Edits, "edit", json{{"file_path", work + "/src/a.c"}}, linked));
    EXPECT_FALSE(auto_allow(Mode::Edits, "edit", json{{"file_path", "out_link/a.c"}}, linked));
}

TEST_F(AutoAllowFolder, ToolsModesAndPathMembers) {
    struct Case {
        Mode mode;
        const char* tool;
        json input;
        bool allowed;
    };
    const json inside = {{"file_path", "src/main.c"}};
    const Case cases[] = {
        {Mode::Edits, "bash", json{{"command", "ls"}}, false},
        {Mode::Edits, "bash", inside, false},
        {Mode::Edits, "write", json{{"filePath", "src/a.c"}}, true},
        {Mode::Edits, "str_replace_editor", inside, true},
        {Mode::Edits, "Edit", inside, false},
        {Mode::Edits, "write", json{{"file_path", ""}, {"path", "src/a.c"}}, true},
        {Mode::Edits, "write", json{{"file_path", 3}, {"path", "/etc/passwd"}}, false},
        {Mode::Edits, "edit", json::array({"src/main.c"}), false},
        {Mode::Edits, "edit", json{{"file_path", "src/a.c"}, {"sandbox_permissions", "write"}},
         false},
        {Mode::Auto, "bash", json{{"command", "ls"}}, true},
        {Mode::Auto, "bash", json{{"sandbox_permissions", "require_escalated"}}, false},
        {Mode::Auto, "bash", json{{"sandbox_permissions", " \t"}}, true},
        {Mode::Auto, "bash", json{{"sandbox_permissions", true}}, true},
        {Mode::Auto, "bash", json("not an object"), true},
        {Mode::Ask, "edit", inside, false},
        {Mode::Ask, "bash", json::object(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(auto_allow(c.mode, c.tool, c.input, work), c.allowed)
            << to_string(c.mode) << " " << c.tool << " " << c.input.dump();
    }
}

TEST(AutoAllow, EditsWithoutAWorkingFolderAsks) {
    EXPECT_FALSE(auto_allow(Mode::Edits, "edit", json{{"file_path", "/tmp/x"}}, ""));
    EXPECT_TRUE(auto_allow(Mode::Auto, "edit", json{{"file_path", "/tmp/x"}}, ""));
}

}  // namespace
}  // namespace orilo::app
