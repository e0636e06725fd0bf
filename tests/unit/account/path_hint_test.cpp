/*
 * Checks what the user is told after the terminal command has been linked: a title, a text and
 * sometimes a line to copy, or no hint at all. The report helper builds the link report for one
 * table row, path_hint_for turns it into an optional PathHint, and the loop compares the two field
 * by field. The texts depend on the current language, which is state shared by the whole process,
 * so each test sets it before asking for a hint.
 */
#include "app/path_hint.h"

#include <gtest/gtest.h>

#include "i18n/languages.h"

namespace orilo::app {
namespace {

using Kind = client::TerminalLinkOutcome::Kind;

// The folder changes with the colon flag, because the expected text quotes it. A colon separates
// the entries of PATH, so a folder with one in its name cannot be listed there. The version is
// fixed, as the expected titles contain it.
client::TerminalLinkReport report(Kind kind, bool with_line, bool colon = false,
                                  bool own_command = false) {
    client::TerminalLinkReport r;
    r.own_command_kept = own_command;
    r.outcome.kind = kind;
    r.version = "2.4.0";
    r.folder = colon ? "~/a:b" : "~/.local/bin";
    // Without this the path_line keeps its default, which stands for a folder that needs no line.
    if (with_line)
        r.path_line = "export PATH=\"$HOME/.local/bin:$PATH\"";
    r.folder_cannot_be_on_path = colon;
    return r;
}

// A new install or an update gives a hint even when the line was dismissed; dismissing just swaps
// the line for the advice to run the command. An up-to-date link gives a hint only when there is a
// line that was not dismissed. The kept and failed outcomes give none, even if a line is present.
TEST(PathHint, WhatEachOutcomeShows) {
    i18n::set_current_language("en");
    const std::string announced = "orilo 2.4.0 is now also available in your terminal";
    const std::string one_line = "One line to use orilo in your terminal";
    const std::string own_kept = "orilo 2.4.0 is installed; kept your own orilo";
    const std::string missing =
        "~/.local/bin is not on your PATH. Add this line to ~/.zshrc or "
        "~/.bashrc:";
    const std::string run = "Run `orilo` in the folder of a project.";
    const std::string line = "export PATH=\"$HOME/.local/bin:$PATH\"";
    const std::string no_colon = "~/a:b cannot go on your PATH: its name contains a colon.";
    struct Case {
        const char* name;
        Kind kind;
        bool with_line;
        bool dismissed;
        std::optional<PathHint> hint;
        // The two flags come last and have defaults, so rows that need neither can leave them out.
        // In a row that ends in "false, true" the first is colon and the second own_command.
        bool colon = false;
        bool own_command = false;
    };
    const Case cases[] = {
        {"updated, folder on PATH", Kind::Updated, false, false,
         PathHint{announced, run, "", false}},
        {"installed, folder missing", Kind::NewlyInstalled, true, false,
         PathHint{announced, missing, line, true}},
        {"installed, line dismissed before", Kind::NewlyInstalled, true, true,
         PathHint{announced, run, "", false}},
        {"up to date, folder missing", Kind::UpToDate, true, false,
         PathHint{one_line, missing, line, true}},
        {"up to date, line dismissed before", Kind::UpToDate, true, true, std::nullopt},
        {"up to date, folder on PATH", Kind::UpToDate, false, false, std::nullopt},
        {"newer kept", Kind::NewerKept, false, false, std::nullopt},
        {"unknown kept", Kind::UnknownKept, false, false, std::nullopt},
        {"failed", Kind::LinkFailed, true, false, std::nullopt},
        {"installed, folder with a colon", Kind::NewlyInstalled, false, false,
         PathHint{announced, no_colon, "", false}, true},
        {"installed, folder with a colon, line dismissed", Kind::NewlyInstalled, false, true,
         PathHint{announced, no_colon, "", false}, true},
        {"up to date, folder with a colon", Kind::UpToDate, false, false, std::nullopt, true},
        {"installed, the user's own command kept", Kind::NewlyInstalled, false, false,
         PathHint{own_kept, run, "", false}, false, true},
        {"updated, the user's own command kept, folder missing", Kind::Updated, true, false,
         PathHint{own_kept, missing, line, true}, false, true},
        {"up to date, the user's own command kept", Kind::UpToDate, false, false, std::nullopt,
         false, true},
    };
    for (const Case& c : cases) {
        const auto hint =
            path_hint_for(report(c.kind, c.with_line, c.colon, c.own_command), c.dismissed);
        // This has to stop the test on a mismatch, since the lines below dereference both
        // optionals.
        ASSERT_EQ(hint.has_value(), c.hint.has_value()) << c.name;
        if (!hint)
            continue;
        EXPECT_EQ(hint->title, c.hint->title) << c.name;
        EXPECT_EQ(hint->text, c.hint->text) << c.name;
        EXPECT_EQ(hint->command, c.hint->command) << c.name;
        EXPECT_EQ(hint->has_command, c.hint->has_command) << c.name;
    }
}

TEST(PathHint, TranslatedAndFailureLine) {
    i18n::set_current_language("es");
    const auto hint = path_hint_for(report(Kind::Updated, false), false);
    ASSERT_TRUE(hint);
    // The version must survive translation. The next check only asks that the title differs from
    // the English one, without fixing the Spanish words.
    EXPECT_NE(hint->title.find("2.4.0"), std::string::npos);
    EXPECT_NE(hint->title, "orilo 2.4.0 is now also available in your terminal");
    const auto own = path_hint_for(report(Kind::Updated, false, false, true), false);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->title, "orilo 2.4.0 está instalado; se ha conservado tu propio orilo");
    // English again, both for the failure line below and for tests that run later in this process.
    i18n::set_current_language("en");
    EXPECT_EQ(link_failure_line("disk full"),
              "orilo-desktop: the terminal orilo command was not updated: disk full\n");
}

}  // namespace
}  // namespace orilo::app
