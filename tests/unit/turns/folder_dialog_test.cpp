/*
 * Drives the folder dialog with no desktop portal to talk to, so that it has to fall back on
 * zenity, which here is a shell script. One path goes through open_folder_dialog, whose outcome
 * reaches the test as a closure queued by the poster and run on the test's thread; the other
 * awaits zenity_choose_folder directly to see its raw result. Tests and script talk through
 * environment variables and one record file, which SetUp prepares and TearDown partly undoes for
 * the next test.
 */
#include "app/folder_dialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <future>
#include <mutex>

#include "support/temp_dir.h"

namespace orilo::app {
namespace {

// Hands posted closures to the test's thread.
class QueuePoster final : public MainThreadPoster {
  public:
    void post(Closure task) override {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        ready_.notify_all();
    }
    // Runs the next posted closure; false when none came within `limit`.
    bool run_next(std::chrono::seconds limit = std::chrono::seconds(20)) {
        // The predicate is checked before the first wait, so a closure posted before this call
        // isn't missed.
        std::unique_lock lock(mutex_);
        if (!ready_.wait_for(lock, limit, [&] { return !tasks_.empty(); }))
            return false;
        Closure task = std::move(tasks_.front());
        tasks_.pop_front();
        // The closure runs unlocked: one that posts again would otherwise block on this same
        // non-recursive mutex.
        lock.unlock();
        task();
        return true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Closure> tasks_;
};

// No session bus, and a zenity of our own first on PATH that records its arguments, answers
// with the folder in ZENITY_ANSWER and exits with ZENITY_STATUS.
class FolderDialogFallback : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orilo-test-bus", 1);
        // QCoreApplication keeps references to these, so they are static and outlive it.
        static int argc = 1;
        static char name[] = "folder_dialog_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    void SetUp() override {
        const std::filesystem::path zenity =
            temp.file("bin/zenity",
                      "#!/bin/sh\n"
                      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$ZENITY_RECORD\"\n"
                      "[ -n \"$ZENITY_ANSWER\" ] && printf '%s\\n' \"$ZENITY_ANSWER\"\n"
                      "exit ${ZENITY_STATUS:-0}\n");
        ::chmod(zenity.c_str(), 0755);
        // Copied into a string because a later setenv may invalidate what getenv returned.
        old_path = ::getenv("PATH") ? ::getenv("PATH") : "";
        ::setenv("PATH", ((temp / "bin").string() + ":" + old_path).c_str(), 1);
        ::setenv("ZENITY_RECORD", (temp / "args.txt").c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", old_path.c_str(), 1);
        ::unsetenv("ZENITY_ANSWER");
        ::unsetenv("ZENITY_STATUS");
    }

    // One argument per line, from the latest run: the script truncates the record whenever it
    // starts.
    std::vector<std::string> zenity_args() const {
        std::vector<std::string> out;
        std::ifstream file(temp / "args.txt");
        for (std::string line; std::getline(file, line);)
            out.push_back(line);
        return out;
    }

    using Answer = Result<std::optional<std::string>, std::error_code>;
    // Blocks until the coroutine has set the promise, which is why it may hold a reference to this
    // local. The lambda takes its state as parameters, which live in the coroutine frame; captures
    // would die with the temporary lambda.
    Answer run_zenity_alone(std::string start) {
        std::promise<Answer> done;
        runtime.spawn([](std::promise<Answer>& out, std::string from) -> asio::awaitable<void> {
            out.set_value(co_await zenity_choose_folder("Pick", std::move(from)));
        }(done, std::move(start)));
        return done.get_future().get();
    }

    testing_support::TempDir temp;
    std::string old_path;
    WorkerRuntime runtime;
    QueuePoster poster;
};

TEST_F(FolderDialogFallback, ZenityAnswersForTheConversationItWasOpenedFor) {
    const std::string chosen = temp.folder("chosen folder").string();
    ::setenv("ZENITY_ANSWER", chosen.c_str(), 1);
    std::string got_id, got_folder;
    open_folder_dialog(
        {"conv-1", "Choose a working folder", temp.path().string()}, runtime,
        [this](Closure task) { poster.post(std::move(task)); },
        [&](std::string id, std::string folder) {
            got_id = std::move(id);
            got_folder = std::move(folder);
        },
        [](std::string) { ADD_FAILURE() << "zenity was there"; });
    ASSERT_TRUE(poster.run_next());
    EXPECT_EQ(got_id, "conv-1");
    EXPECT_EQ(got_folder, chosen);
    EXPECT_EQ(zenity_args(),
              (std::vector<std::string>{"--file-selection", "--directory",
                                        "--title=Choose a working folder",
                                        "--filename=" + temp.path().string() + "/"}));
}

TEST_F(FolderDialogFallback, CancelAndNoStartingFolder) {
    ::setenv("ZENITY_ANSWER", "/ignored", 1);
    ::setenv("ZENITY_STATUS", "1", 1);
    // The exit status decides: with status 1 the printed /ignored is dropped, and the result is a
    // value holding nullopt, not an error.
    EXPECT_EQ(run_zenity_alone("").value(), std::nullopt);
    EXPECT_EQ(zenity_args(),
              (std::vector<std::string>{"--file-selection", "--directory", "--title=Pick"}));

    ::setenv("ZENITY_STATUS", "0", 1);
    ::setenv("ZENITY_ANSWER", "/a/b\xff", 1);
    // The byte 0xFF is never valid in UTF-8 and comes back as U+FFFD, encoded as EF BF BD.
    EXPECT_EQ(run_zenity_alone("/a/").value(), "/a/b\xEF\xBF\xBD");
    // This start already ends in a slash, so no second one is added.
    EXPECT_EQ(zenity_args().back(), "--filename=/a/");

    // Blanks are part of a folder's name.
    ::setenv("ZENITY_ANSWER", " /a/b ", 1);
    EXPECT_EQ(run_zenity_alone("/a/").value(), " /a/b ");
}

TEST_F(FolderDialogFallback, NoZenityIsToldApartFromACancel) {
    ::setenv("PATH", (temp / "empty").c_str(), 1);
    // An error result, where a cancel gives a successful but empty one.
    EXPECT_FALSE(run_zenity_alone("/").ok());

    std::string no_dialog_for;
    open_folder_dialog(
        {"conv-2", "Choose a working folder", ""}, runtime,
        [this](Closure task) { poster.post(std::move(task)); },
        [](std::string, std::string) { ADD_FAILURE() << "no folder can be chosen"; },
        [&](std::string id) { no_dialog_for = std::move(id); });
    ASSERT_TRUE(poster.run_next());
    EXPECT_EQ(no_dialog_for, "conv-2");
}

}  // namespace
}  // namespace orilo::app
