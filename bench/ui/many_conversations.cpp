/*
 * Builds a whole application state in memory from two counts and writes it to disk in one go.
 * Projects are made first, because each conversation then takes its project id from that list by
 * index. Every value comes from a loop index or a fixed start time, so equal counts give equal
 * data.
 */
#include "many_conversations.h"

#include "store/state_file.h"

namespace orilo::bench {

Status<std::string> write_many_conversations(const std::filesystem::path& dir, int conversations,
                                             int projects) {
    constexpr TimeStamp kStart = 1'700'000'000'000;
    AppData data;
    for (int p = 0; p < projects; ++p) {
        if (p == 0)
            data.projects.push_back({"general", "General", kStart, true});
        else
            data.projects.push_back({"p" + std::to_string(p), "Project " + std::to_string(p),
                                     kStart + TimeStamp(p), true});
    }
    for (int i = 0; i < conversations; ++i) {
        Conversation c;
        c.id = "c" + std::to_string(i);
        // Deals the conversations out in turn: with 3 projects, conversation 4 goes to index 1,
        // "p1". The modulo needs at least one project as soon as there is a conversation.
        c.project_id = data.projects[static_cast<std::size_t>(i % projects)].id;
        c.title = "Conversation " + std::to_string(i);
        c.title_set = true;
        if (i % 10 == 0)
            c.description = "A description long enough to wrap onto a second line of the card";
        c.workdir = "/srv/work/repo-" + std::to_string(i % 50);
        c.column = static_cast<Column>(i % 4);
        c.created_at = kStart + TimeStamp(i) * 1000;
        c.updated_at = c.created_at + 500;
        data.conversations.push_back(std::move(c));
    }
    data.settings.language = "en";
    // One conversation open, as a user with many usually has.
    if (conversations > 0)
        data.settings.selected_conversation = data.conversations.front().id;
    // With an error code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return fail("cannot make " + dir.string() + ": " + ec.message());
    if (auto written = write_state(dir / "state.json", data); !written)
        return fail("cannot write " + (dir / "state.json").string() + ": " +
                    written.error().message);
    return Unit{};
}

}  // namespace orilo::bench
