// Reading and writing state.json (1,000 conversations) and a transcript (5,000 items), each
// next to plain nlohmann::json parsing and dumping the same bytes.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "store/json_codec.h"

namespace orilo {
namespace {

// Fills the fields by different remainders of i, so that empty, missing and set values mix. The
// result is the same on each call, which keeps runs comparable.
AppData sample_state() {
    AppData d;
    d.projects.push_back({"general", "General", 1700000000000, true});
    for (int p = 0; p < 20; ++p) {
        d.projects.push_back({"p" + std::to_string(p), "Project " + std::to_string(p),
                              1700000000000u + static_cast<unsigned>(p), p % 2 == 0});
    }
    for (int i = 0; i < 1000; ++i) {
        Conversation c;
        // Adding i to a twelve-digit number keeps the ids at one length, from ...100000000000 to
        // ...100000000999.
        c.id = "18c4f2a9b3e" + std::to_string(100000000000 + i);
        // Spreads the conversations evenly, 50 to each of p0 to p19; the general project gets
        // none.
        c.project_id = "p" + std::to_string(i % 20);
        c.title = "Fix the flaky test in module " + std::to_string(i);
        c.description = i % 3 == 0 ? "" : "Look at the retry logic and the timeout handling.";
        c.title_set = i % 2 == 0;
        // A fourth of the conversations keep the default workdir, and a fifth the default session
        // id below, so both the set and the unset case are encoded.
        if (i % 4 != 0)
            c.workdir = "/home/ana/src/project-" + std::to_string(i % 7);
        // The remainder goes straight into the enum, so Column must have values 0 to 3, and Mode
        // below 0 to 2.
        c.column = static_cast<Column>(i % 4);
        if (i % 5 != 0)
            c.acp_session_id = "sess-" + std::to_string(i);
        c.created_at = 1700000000000u + static_cast<unsigned>(i);
        c.updated_at = c.created_at + 5000;
        c.archived = i % 10 == 0;
        c.mode = static_cast<Mode>(i % 3);
        d.conversations.push_back(c);
    }
    d.settings.window = WindowGeometry{10, 20, 1400, 900};
    return d;
}

// Goes through six kinds of item in turn. As 5,000 is 6 * 833 + 2, there are 834 user and 834
// assistant items and 833 of each other kind.
Transcript sample_transcript() {
    Transcript t;
    for (int i = 0; i < 5000; ++i) {
        switch (i % 6) {
            case 0:
                t.items.push_back(
                    Item::User{"Please look at file " + std::to_string(i), 1700000000000u});
                break;
            case 1:
                // Long runs of one letter give the strings a realistic bulk, while the newlines
                // make the encoder escape something.
                t.items.push_back(
                    Item::Assistant{std::string(300, 'a') + "\n- item\n`code`", 1700000000001u});
                break;
            case 2:
                t.items.push_back(
                    Item::Thinking{"Considering the options for step " + std::to_string(i)});
                break;
            case 3:
                // The last string is itself JSON, so its quotes must be escaped when the
                // transcript is encoded.
                t.items.push_back(Item::Tool{"call-" + std::to_string(i), "Read", "src/main.cpp",
                                             ToolStatus::Done, std::string(500, 'o'),
                                             "{\"path\": \"src/main.cpp\"}"});
                break;
            case 4:
                t.items.push_back(Item::Approval{"call-" + std::to_string(i), "Edit", "src/a.cpp",
                                                 "diff", ApprovalState::Allowed});
                break;
            case 5:
                t.items.push_back(Item::Notice{"Stopped.", NoticeLevel::Info});
                break;
        }
    }
    return t;
}

// Encoded once and shared by the decoding benchmark and its plain counterpart, so the two read
// exactly the same bytes.
const std::string& state_bytes() {
    static const std::string bytes = encode_state(sample_state());
    return bytes;
}
const std::string& transcript_bytes() {
    static const std::string bytes = encode_transcript(sample_transcript());
    return bytes;
}

void BM_ReadState(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decode_state(state_bytes()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * state_bytes().size()));
}
// The lower bound for decode_state: parsing alone, without filling an AppData. ordered_json keeps
// the keys in the order of the text.
void BM_ReadState_PlainParse(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(state_bytes()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * state_bytes().size()));
}
void BM_WriteState(benchmark::State& state) {
    // Built before the loop, so only the encoding is timed.
    const AppData data = sample_state();
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_state(data));
}
// The document comes from the encoded state, so it holds the same content as the AppData above,
// already in JSON form. What encode_state takes beyond this dump is mostly the cost of building
// such a document.
void BM_WriteState_PlainDump(benchmark::State& state) {
    const auto doc = nlohmann::ordered_json::parse(state_bytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.dump(2));
}
void BM_ReadTranscript(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(decode_transcript(transcript_bytes()));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * transcript_bytes().size()));
}
// Here long strings make up most of the bytes, where the state has many short fields, so the two
// pairs load the parser differently.
void BM_ReadTranscript_PlainParse(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::ordered_json::parse(transcript_bytes()));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * transcript_bytes().size()));
}
// The writing benchmarks report no throughput; compare the time per iteration with the plain dump
// below.
void BM_WriteTranscript(benchmark::State& state) {
    const Transcript t = sample_transcript();
    for (auto _ : state)
        benchmark::DoNotOptimize(encode_transcript(t));
}
void BM_WriteTranscript_PlainDump(benchmark::State& state) {
    const auto doc = nlohmann::ordered_json::parse(transcript_bytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.dump(2));
}

// Each benchmark is followed by its plain counterpart, so the two times to compare stand next to
// each other in the output.
BENCHMARK(BM_ReadState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadState_PlainParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteState)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteState_PlainDump)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTranscript)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTranscript_PlainParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTranscript)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteTranscript_PlainDump)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orilo
