// Saves as the program does, over and over, so that a kill lands in the middle of a save;
// and checks, starting as the program does, what such a kill left behind.
//
//   orilo-save-driver save <data folder>    saves until killed
//   orilo-save-driver check <data folder>   takes the folder's lock and loads, then checks
//                                           every file; exit 0 when the lock was free, all
//                                           are whole and no temporary file is left

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/data_folder_lock.h"
#include "store/state_file.h"
#include "store/store.h"
#include "store/transcript_file.h"

namespace {

using namespace orilo;
namespace fs = std::filesystem;

constexpr const char* kTranscripts[] = {"c1", "c2"};

// The number of the last whole save, kept in the first conversation's title.
long saved_round(const AppData& data) {
    for (const Conversation& c : data.conversations) {
        if (c.id == kTranscripts[0] && c.title.starts_with("save "))
            return std::strtol(c.title.c_str() + 5, nullptr, 10);
    }
    return -1;
}

int save(const fs::path& dir) {
    auto lock = DataFolderLock::take(dir);
    if (!lock) {
        std::fprintf(stderr, "save-driver: the data folder is not free\n");
        return 1;
    }
    Store store = Store::load(dir);
    long round = saved_round(store.data) + 1;
    store.data.conversations.clear();
    for (const char* id : kTranscripts) {
        Conversation c;
        c.id = id;
        c.project_id = "general";
        store.data.conversations.push_back(c);
    }
    // Big enough that each save takes a while, so most kills land inside one.
    Transcript transcript;
    for (int i = 0; i < 64; ++i) {
        transcript.items.emplace_back(Item::User{"question " + std::to_string(i)});
        transcript.items.emplace_back(Item::Assistant{std::string(16 * 1024, 'a' + i % 26)});
    }
    for (;; ++round) {
        store.data.conversations[0].title = "save " + std::to_string(round);
        transcript.items[0] = Item::User{"round " + std::to_string(round)};
        if (!write_state(dir / "state.json", store.data)) {
            std::fprintf(stderr, "save-driver: could not save the state\n");
            return 1;
        }
        for (const char* id : kTranscripts) {
            if (!write_transcript(*store.transcript_path(id), transcript)) {
                std::fprintf(stderr, "save-driver: could not save a transcript\n");
                return 1;
            }
        }
    }
}

bool is_temporary(const fs::path& p) {
    const std::string name = p.filename();
    return name.starts_with(".") && name.ends_with(".tmp");
}

int check(const fs::path& dir) {
    int faults = 0;
    // What the program does first at start-up. A killed process's lock must be gone with it.
    auto lock = DataFolderLock::take(dir);
    if (!lock) {
        std::printf("the lock is still held%s%s\n", lock.error().message.empty() ? "" : ": ",
                    lock.error().message.c_str());
        ++faults;
    }
    // This removes the temporary files of killed saves.
    Store store = Store::load(dir);
    int checked = 0;
    int whole = 0;
    for (const fs::path& folder : {dir, dir / "transcripts"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename();
            if (is_temporary(entry.path()) || name.find(".unreadable-") != std::string::npos) {
                std::printf("left behind: %s\n", entry.path().c_str());
                ++faults;
            }
        }
    }
    // A file that is not whole would be moved aside as unreadable, and counted above.
    const auto state = read_state(dir / "state.json");
    if (fs::exists(dir / "state.json") || state)
        ++checked;
    if (state)
        ++whole;
    else if (fs::exists(dir / "state.json"))
        ++faults;
    for (const char* id : kTranscripts) {
        const fs::path path = *store.transcript_path(id);
        if (!fs::exists(path))
            continue;
        ++checked;
        if (read_transcript(path))
            ++whole;
        else
            ++faults;
    }
    std::printf("checked %d whole %d round %ld faults %d\n", checked, whole,
                state ? saved_round(*state) : -1L, faults);
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::string_view(argv[1]) != "save" && std::string_view(argv[1]) != "check")) {
        std::fprintf(stderr, "usage: orilo-save-driver save|check <data folder>\n");
        return 2;
    }
    const fs::path dir = argv[2];
    return std::string_view(argv[1]) == "save" ? save(dir) : check(dir);
}
