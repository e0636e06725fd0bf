/*
 * Exercises background file writing against a real temporary folder: batches start with functions
 * that yield each file's bytes, then come back as tagged results that are compared with the disk.
 * Promises and futures fix the timing, so neither test relies on sleeps. One test holds the first
 * batch back and checks the order of writing; the other lets a batch fail in part and checks that
 * each file reports its own result.
 */
#include "app/background_save.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BackgroundSave::File file(fs::path path, std::string bytes) {
    // The bytes move into the closure, which owns them until the save asks for them.
    return {std::move(path), [bytes = std::move(bytes)] { return bytes; }};
}

TEST(BackgroundSave, WritesBehindTheCallerInTheOrderGiven) {
    testing_support::TempDir dir;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> written{0};
    // Declared last and so destroyed first, while the counter its callbacks refer to still exists.
    BackgroundSave save;

    // The first batch's bytes are held back: start returns all the same.
    save.start("first",
               {{dir / "state.json",
                 [released] {
                     released.wait();
                     return std::string("one");
                 }}},
               [&] { ++written; });
    save.start("second", {file(dir / "state.json", "two"), file(dir / "t/c1.json", "messages")},
               [&] { ++written; });
    EXPECT_TRUE(save.busy());
    EXPECT_TRUE(save.take(false).empty());
    EXPECT_FALSE(fs::exists(dir / "state.json"));
    EXPECT_FALSE(fs::exists(dir / "t/c1.json"));  // behind the first batch

    release.set_value();
    // Waits for both batches, so the files and the counter can be checked straight away.
    const std::vector<BackgroundSave::Batch> batches = save.take(true);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].tag, "first");
    EXPECT_EQ(batches[1].tag, "second");
    ASSERT_EQ(batches[0].results.size(), 1u);
    ASSERT_EQ(batches[1].results.size(), 2u);
    for (const auto& batch : batches) {
        for (const auto& result : batch.results)
            EXPECT_TRUE(result.ok()) << batch.tag << ": " << result.error().message;
    }
    EXPECT_EQ(written, 2);
    // Both batches name this path, so the later "two" must replace "one".
    EXPECT_EQ(read(dir / "state.json"), "two");
    EXPECT_EQ(read(dir / "t/c1.json"), "messages");
    EXPECT_FALSE(save.busy());
}

TEST(BackgroundSave, ABatchIsTakenOnceItsWrittenCallComesAndTellsWhatFailed) {
    testing_support::TempDir dir;
    // A regular file stands where the second path needs a folder, so that write fails whatever the
    // user's rights.
    const fs::path blocker = dir.file("blocker", "a file where a folder should be");
    std::promise<void> called;
    std::future<void> call = called.get_future();
    BackgroundSave save;
    save.start("c1", {file(dir / "state.json", "{}"), file(blocker / "c1.json", "messages")},
               [&] { called.set_value(); });
    call.wait();
    // What the written call posts takes the batch without waiting.
    const std::vector<BackgroundSave::Batch> batches = save.take(false);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].tag, "c1");
    ASSERT_EQ(batches[0].results.size(), 2u);
    EXPECT_TRUE(batches[0].results[0].ok());
    EXPECT_FALSE(batches[0].results[1].ok());
    if (!batches[0].results[1].ok()) {
        EXPECT_FALSE(batches[0].results[1].error().message.empty());
    }
    EXPECT_EQ(read(dir / "state.json"), "{}");
    EXPECT_EQ(read(blocker), "a file where a folder should be");
    // The batch was handed out above and does not come a second time.
    EXPECT_TRUE(save.take(false).empty());
}

}  // namespace
}  // namespace orilo::app
