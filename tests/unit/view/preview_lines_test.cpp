/*
 * Runs preview_lines over a table of tools and details and compares the kind and text of each
 * line. The tool decides first: write makes each line an added one, kind 2, while for edit the
 * line's own mark decides.
 */
#include "view/preview_lines.h"

#include <gtest/gtest.h>

namespace orilo::view {
namespace {

using Lines = std::vector<PreviewLine>;

TEST(PreviewLines, KindsAndLineBreaks) {
    struct Case {
        const char* name;
        const char* tool;
        const char* detail;
        Lines lines;
    };
    // A mark needs a space after it: "- old" is kind 1, but "-x" and a bare "-" stay 0. A final
    // line break opens no empty line, so "a\r\nb\n" gives two.
    const Case cases[] = {
        {"write adds every line, one that reads like a shortening line too",
         "write",
         "one\ntwo\n... (3 more lines)",
         {{2, "one"}, {2, "two"}, {2, "... (3 more lines)"}}},
        {"same detail for another tool",
         "edit",
         "one\ntwo\n... (3 more lines)",
         {{0, "one"}, {0, "two"}, {0, "... (3 more lines)"}}},
        {"diff marks", "edit", "- old\n+ new\nkept", {{1, "- old"}, {2, "+ new"}, {0, "kept"}}},
        {"-x is plain", "edit", "-x\n+\n-", {{0, "-x"}, {0, "+"}, {0, "-"}}},
        {"CRLF and LF, no empty last line", "edit", "a\r\nb\n", {{0, "a"}, {0, "b"}}},
        {"empty lines inside stay", "edit", "a\n\nb", {{0, "a"}, {0, ""}, {0, "b"}}},
        {"empty detail", "write", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preview_lines(c.tool, c.detail), c.lines) << c.name;
}

}  // namespace
}  // namespace orilo::view

#include "view/recent_folder_row.h"

namespace orilo::view {
namespace {

TEST(RecentFolderRows, PathShownWithTildeAndTitledByItsLastComponent) {
    TableEnvironment env;
    env.variables["HOME"] = "/home/ana";
    // A trailing slash does not count, so "/srv/data/" is titled "data". The root has no last
    // component and ".." names no folder, so both are titled by their whole path.
    EXPECT_EQ(
        recent_folder_rows({"/home/ana/src/app", "/", "/srv/data/", "/tmp/a/.."}, env),
        (std::vector<RecentFolderRow>{
            {"~/src/app", "app"}, {"/", "/"}, {"/srv/data/", "data"}, {"/tmp/a/..", "/tmp/a/.."}}));
}

}  // namespace
}  // namespace orilo::view
