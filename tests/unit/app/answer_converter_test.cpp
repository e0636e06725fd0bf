#include "app/answer_converter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "markdown/block_cache.h"
#include "runtime/worker_runtime.h"

namespace orilo::app {
namespace {

using markdown::DisplayBlocks;
using markdown::fresh_markdown_blocks;

// The main thread's queue, run by the test itself.
class PostedClosures {
  public:
    std::function<void(Closure)> poster() {
        return [this](Closure task) {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
        };
    }
    // Runs what was posted; false when nothing came within a second.
    bool run_posted() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (;;) {
            std::deque<Closure> taken;
            {
                std::lock_guard lock(mutex_);
                taken.swap(queue_);
            }
            if (!taken.empty()) {
                for (Closure& task : taken)
                    task();
                return true;
            }
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Runs what was posted until nothing more comes.
    void run_all_posted() {
        while (run_posted()) {
        }
    }

  private:
    std::mutex mutex_;
    std::deque<Closure> queue_;
};

std::string many_blocks(std::size_t size) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) {
        const std::string n = std::to_string(i);
        text +=
            "## Step " + n + "\n\nThe *text* of step " + n + ", with `code`.\n\n- one\n- two\n\n";
    }
    return text;
}

std::string one_paragraph(std::size_t size) {
    std::string text;
    while (text.size() < size)
        text += "word é ";
    return text;
}

class Converter : public ::testing::Test {
  protected:
    // The blocks of text once converted whole. Each part shown on the way starts as the
    // whole does: all its blocks but the last, still growing, are the whole's; or it is the
    // whole's end after a Pending block, its first block perhaps the end of one.
    DisplayBlocks converted(AnswerConverter& converter, const std::string& text) {
        const DisplayBlocks whole = fresh_markdown_blocks(text);
        for (int posts = 0;; ++posts) {
            AnswerConverter::Blocks got = converter.blocks(text);
            if (got.whole)
                return got.blocks;
            if (got.ends) {
                EXPECT_EQ(got.blocks[0].kind, markdown::DisplayBlock::Pending);
                EXPECT_LE(got.blocks.size() - 1, whole.size());
                for (std::size_t i = 1; i + 1 < got.blocks.size(); ++i)
                    EXPECT_EQ(got.blocks[got.blocks.size() - i], whole[whole.size() - i])
                        << "block " << i << " from the end after " << posts;
                EXPECT_TRUE(
                    whole[whole.size() - got.blocks.size() + 1].text.ends_with(got.blocks[1].text));
            } else {
                EXPECT_LE(got.blocks.size(), whole.size());
            }
            for (std::size_t i = 0; !got.ends && i + 1 < got.blocks.size(); ++i)
                EXPECT_EQ(got.blocks[i], whole[i]) << "block " << i << " after " << posts;
            if (!main.run_posted()) {
                ADD_FAILURE() << "no conversion came after " << posts << " posts";
                return {};
            }
        }
    }

    // The queue outlives the runtime: a worker's last post may come as the test ends.
    PostedClosures main;
    WorkerRuntime runtime;
    int converted_calls = 0;
};

// Also while a worker converts a huge one: the small one does not wait for it.
TEST_F(Converter, ASmallTextIsConvertedAtOnce) {
    AnswerConverter converter(runtime, main.poster(), [this] { ++converted_calls; });
    const std::string text = "# Title\n\nSome *text*.\n\n- a\n- b\n";
    const AnswerConverter::Blocks got = converter.blocks(text);
    EXPECT_TRUE(got.whole);
    EXPECT_EQ(got.blocks, fresh_markdown_blocks(text));
    EXPECT_FALSE(main.run_posted());
    EXPECT_EQ(converted_calls, 0);

    const std::string huge = one_paragraph(8 * AnswerConverter::kAtOnce);
    EXPECT_FALSE(converter.blocks(huge).whole);
    const std::string more = text + "- c\n";
    const AnswerConverter::Blocks next = converter.blocks(more);
    EXPECT_TRUE(next.whole);
    EXPECT_EQ(next.blocks, fresh_markdown_blocks(more));
}

// A long paragraph opened whole is converted at once. Going on, it is converted at once from a
// point settled in it; where no point settles (every word joined by underscores, which may yet
// pair), each piece would parse it all again, so past a smaller size a worker converts it. A
// short one going on stays.
TEST_F(Converter, ALongParagraphGoingOnIsConvertedAtOnceOnlyFromASettledPoint) {
    std::string joined;
    while (joined.size() < 2 * AnswerConverter::kGoingOnAtOnce)
        joined += "word_by_word ";
    const struct {
        const char* name;
        std::string text;
        bool at_once;
    } cases[] = {
        {"words", one_paragraph(2 * AnswerConverter::kGoingOnAtOnce), true},
        {"no settled point", joined, false},
    };
    for (const auto& c : cases) {
        AnswerConverter converter(runtime, main.poster(), [this] { ++converted_calls; });
        const AnswerConverter::Blocks first = converter.blocks(c.text);
        EXPECT_TRUE(first.whole) << c.name;
        EXPECT_EQ(first.blocks, fresh_markdown_blocks(c.text)) << c.name;

        const std::string more = c.text + "and *on*";
        EXPECT_EQ(converter.blocks(more).whole, c.at_once) << c.name;
        EXPECT_EQ(converted(converter, more), fresh_markdown_blocks(more)) << c.name;
        const std::string still_more = more + " and on";
        EXPECT_EQ(converted(converter, still_more), fresh_markdown_blocks(still_more)) << c.name;
    }

    AnswerConverter converter(runtime, main.poster(), [this] { ++converted_calls; });
    const std::string short_one = one_paragraph(AnswerConverter::kGoingOnAtOnce / 4);
    EXPECT_TRUE(converter.blocks(short_one).whole);
    const AnswerConverter::Blocks short_more = converter.blocks(short_one + "and on");
    EXPECT_TRUE(short_more.whole);
    EXPECT_EQ(short_more.blocks, fresh_markdown_blocks(short_one + "and on"));
}

// A text that would hold the caller is converted elsewhere, in prefixes, each told on the
// main thread; what it ends with is what a fresh conversion gives. Going on from there, it is
// converted on from its last block: in one step after many blocks, in prefixes again after
// one long paragraph.
TEST_F(Converter, AHugeTextIsConvertedElsewhereInPrefixes) {
    struct Case {
        const char* name;
        std::string text;
        bool goes_on_in_one_step;
    };
    const Case cases[] = {
        {"many blocks", many_blocks(3 * AnswerConverter::kAtOnce), true},
        {"one paragraph", one_paragraph(3 * AnswerConverter::kAtOnce), false},
    };
    for (const Case& c : cases) {
        AnswerConverter converter(runtime, main.poster(), [this] { ++converted_calls; });
        converted_calls = 0;
        const AnswerConverter::Blocks first = converter.blocks(c.text);
        EXPECT_FALSE(first.whole) << c.name;
        // Opened, not going on: its end at once.
        EXPECT_TRUE(first.ends) << c.name;
        EXPECT_EQ(converted(converter, c.text), fresh_markdown_blocks(c.text)) << c.name;
        main.run_all_posted();
        EXPECT_GE(converted_calls, 2) << c.name;

        const std::string more = c.text + " and on.\n\nOne more line.";
        EXPECT_FALSE(converter.blocks(more).ends) << c.name;
        converted_calls = 0;
        EXPECT_EQ(converted(converter, more), fresh_markdown_blocks(more)) << c.name;
        main.run_all_posted();
        EXPECT_EQ(converted_calls == 1, c.goes_on_in_one_step) << c.name << ": " << converted_calls;
    }
}

TEST_F(Converter, NothingIsToldOnceTheConverterIsGone) {
    const std::string text = many_blocks(4 * AnswerConverter::kAtOnce);
    {
        AnswerConverter converter(runtime, main.poster(), [this] { ++converted_calls; });
        EXPECT_FALSE(converter.blocks(text).whole);
    }
    main.run_all_posted();
    EXPECT_EQ(converted_calls, 0);
}

}  // namespace
}  // namespace orilo::app
