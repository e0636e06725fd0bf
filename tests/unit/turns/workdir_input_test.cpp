/*
 * Checks how typed text becomes a canonical folder path, an error or nothing at all. Each test
 * gets a temporary tree and an environment table whose HOME points into it. Most checks go through
 * one helper that flattens the three outcomes into a string; the last test calls the resolver
 * directly with a table that has no HOME.
 */
#include "app/workdir_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace orilo::app {
namespace {

class WorkdirInput : public ::testing::Test {
  protected:
    void SetUp() override {
        home = temp.folder("home");
        temp.folder("home/x");
        temp.folder("real");
        temp.link("home/linked", temp / "real");
        temp.file("home/file.txt");
        env.variables["HOME"] = home.string();
    }

    std::optional<Result<std::string, std::string>> resolve(std::string_view text) {
        return resolve_workdir_input(text, env);
    }
    std::string folder_of(std::string_view text) {
        auto got = resolve(text);
        // An empty optional means blank input, which is neither a path nor an error, so it must be
        // ruled out before the result is read.
        if (!got)
            return "<blank>";
        return got->ok() ? got->value() : "error: " + got->error();
    }

    testing_support::TempDir temp;
    std::filesystem::path home;
    TableEnvironment env;
};

TEST_F(WorkdirInput, HomeExpansionAndCanonicalPaths) {
    const std::string h = home.string();
    EXPECT_EQ(folder_of("~"), h);
    EXPECT_EQ(folder_of("  ~/x \n"), h + "/x");
    EXPECT_EQ(folder_of("~\\x"), h + "/x");
    // A run of mixed separators after the tilde counts as one.
    EXPECT_EQ(folder_of("~//\\x"), h + "/x");
    EXPECT_EQ(folder_of("~/"), h);
    EXPECT_EQ(folder_of(h + "/x/../x/."), h + "/x");
    // A symbolic link to a folder is stored as the folder it leads to.
    EXPECT_EQ(folder_of("~/linked"), (temp / "real").string());
}

TEST_F(WorkdirInput, WhatIsNoFolderIsReportedAsTyped) {
    EXPECT_EQ(folder_of(" \t\n"), "<blank>");
    EXPECT_EQ(folder_of(""), "<blank>");
    EXPECT_EQ(folder_of("  ~/file.txt  "), "error: ~/file.txt is not a folder on this computer.");
    EXPECT_EQ(folder_of("/no/such/folder"),
              "error: /no/such/folder is not a folder on this computer.");
    // The explicit length 6 keeps the null and the "x" after it; without it the string would end
    // at "/tmp", a folder that usually exists.
    EXPECT_EQ(folder_of(std::string("/tmp\0x", 6)),
              "error: " + std::string("/tmp\0x", 6) + " is not a folder on this computer.");
}

TEST_F(WorkdirInput, TildeFollowedByANameIsTakenLiterally) {
    // Relative to the current folder, where a folder named "~x" exists.
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back at the end.
    std::filesystem::current_path(temp.path());
    temp.folder("~x");
    EXPECT_EQ(folder_of("~x"), (temp / "~x").string());
    EXPECT_EQ(folder_of("~home"), "error: ~home is not a folder on this computer.");
    std::filesystem::current_path(before);
}

TEST_F(WorkdirInput, NoHomeMeansTheCurrentFolder) {
    TableEnvironment homeless;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(home);
    auto got = resolve_workdir_input("~/x", homeless);
    // Restored before the assertion, which leaves the test on failure and would strand later tests
    // in this folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(got && got->ok());
    EXPECT_EQ(got->value(), (home / "x").string());
}

}  // namespace
}  // namespace orilo::app
