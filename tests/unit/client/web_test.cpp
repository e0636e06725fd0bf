/*
 * Checks which addresses count as web links, how service addresses are built, and how the browser
 * is started. The browser tests point BROWSER at a shell script that records its arguments in a
 * temporary directory, then wait for that record, because the script runs detached from the test.
 * The fixture puts BROWSER back after each test.
 */
#include "client/web.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "client/site.h"
#include "support/temp_dir.h"

namespace orilo::client {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

TEST(IsWebUrl, Table) {
    struct Case {
        const char* text;
        bool web;
    };
    // Case and surrounding blanks, the no-break space included, do not matter. http and https need
    // both slashes, and a leading dash fails, so an option can't pass as an address.
    const Case cases[] = {
        {"https://orilo.example/a", true},
        {"http://x", true},
        {"mailto:a@b.c", true},
        {"  HTTPS://X \n", true},
        {"\u00a0MailTo:a@b.c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://x", false},
        {"https:/x", false},
        {"http:x", false},
        {"orilo.example", false},
        {"-https://x", false},
        {"--new-window https://x", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_web_url(c.text), c.web) << c.text;
}

TEST(ServiceAddresses, BaseAndUsagePage) {
    EXPECT_EQ(service_base(""), site_url());
    EXPECT_EQ(service_base(" / "), site_url());
    EXPECT_EQ(service_base(" https://svc.example// "), "https://svc.example");
    EXPECT_EQ(usage_page_url("", "en"), site_url() + "/en/usage");
    EXPECT_EQ(usage_page_url("https://svc.example//", "es"), "https://svc.example/uso");
}

// A BROWSER script that writes each of its arguments on a line of its own.
class OpenUrl : public ::testing::Test {
  protected:
    void SetUp() override {
        // The script writes to a .tmp file and then renames it, so once the record exists it is
        // complete.
        write_file(script,
                   "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " +
                       record.string() + ".tmp\nmv " + record.string() + ".tmp " + record.string() +
                       "\n",
                   true);
        // Copied into a string because a later setenv may invalidate the pointer from getenv.
        saved_ = getenv("BROWSER") ? std::optional<std::string>(getenv("BROWSER")) : std::nullopt;
    }
    void TearDown() override {
        if (saved_) {
            setenv("BROWSER", saved_->c_str(), 1);
        } else {
            unsetenv("BROWSER");
        }
    }

    // The recorded arguments, once the detached script has written them.
    std::string recorded() {
        // Waits at most 500 times 10 ms, about five seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return read_file(record);
    }

    // Must stay declared before script and record, whose initializers use it.
    TempDir dir;
    std::filesystem::path script = dir / "browser";
    std::filesystem::path record = dir / "record";
    std::optional<std::string> saved_;
};

TEST_F(OpenUrl, StartsTheBrowserWordsWithTheAddressLastAndLeavesNoChild) {
    // Extra blanks around the words must not become empty arguments. The address has to arrive as
    // one argument with $(touch x) unexpanded, which shows that no shell reads it.
    setenv("BROWSER", (" " + script.string() + "  --new-tab ").c_str(), 1);
    ASSERT_TRUE(open_url("https://orilo.example/a b;$(touch x)"));
    EXPECT_EQ(recorded(), "--new-tab\nhttps://orilo.example/a b;$(touch x)\n");
    // The intermediate child is reaped and the browser is not ours: nothing left to wait for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(OpenUrl, RefusesWhatIsNoWebAddress) {
    // The script itself works, so a refusal below can come only from the address.
    setenv("BROWSER", script.c_str(), 1);
    for (const char* address : {"-https://x", "--version", "file:///etc/passwd", "x.example"}) {
        EXPECT_FALSE(open_url(address)) << address;
    }
    ASSERT_TRUE(open_url("mailto:a@b.c"));
    EXPECT_EQ(recorded(), "mailto:a@b.c\n");
}

TEST_F(OpenUrl, ReportsAProgramThatCannotStart) {
    setenv("BROWSER", (dir / "no-such-browser").c_str(), 1);
    EXPECT_FALSE(open_url("https://x"));
    // Written without the executable flag, so the file exists but can't be run.
    write_file(dir / "not-executable", "#!/bin/sh\n");
    setenv("BROWSER", (dir / "not-executable").c_str(), 1);
    EXPECT_FALSE(open_url("https://x"));
}

TEST_F(OpenUrl, BlankBrowserMeansXdgOpen) {
    // xdg-open is looked up on PATH: put a recording one first.
    write_file(dir / "bin" / "xdg-open", read_file(script), true);
    auto saved_path = std::string(getenv("PATH"));
    setenv("PATH", ((dir / "bin").string() + ":" + saved_path).c_str(), 1);
    setenv("BROWSER", " \t ", 1);
    bool started = open_url("https://x");
    // Restored before the assertion, which would leave the test at once on failure and keep the
    // changed PATH.
    setenv("PATH", saved_path.c_str(), 1);
    ASSERT_TRUE(started);
    EXPECT_EQ(recorded(), "https://x\n");
}

}  // namespace
}  // namespace orilo::client
