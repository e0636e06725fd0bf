/*
 * Loads the state and carries out the changes to its projects and conversations. The methods
 * change data in memory and do not write state.json, so saving is up to the caller; deleting a
 * conversation, however, removes its transcript file at once. After loading, the general project
 * exists and comes first, and since it can be neither renamed nor deleted here, it takes in
 * conversations whose project is unknown or goes away. Pointers from the find methods point into
 * the vectors and hold only until records are added or erased.
 */
#include "store/store.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <system_error>

#include "store/state_file.h"
#include "store/text.h"
#include "store/transcript_file.h"
#include "store/unreadable.h"

namespace orilo {
namespace {

constexpr std::string_view kNewConversationTitle = "New conversation";
constexpr std::string_view kUntitledProject = "Untitled project";

// The return type follows the constness of the list, so one template serves both the const and the
// non-const look-ups. With duplicate ids the first record wins; an unknown id gives null.
template <typename List>
auto find_by_id(List& list, std::string_view id) -> decltype(&list.front()) {
    for (auto& record : list) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

// Digits are collected lowest first and then written out in reverse. Value 0xA with min_digits 2
// collects 'a', '0' and appends "0a"; value 0 still yields a digit because the loop body runs
// once. The buffer fits the 16 digits of a 64-bit value, so min_digits must not exceed 16.
void append_hex(std::string& out, std::uint64_t value, int min_digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::array<char, 16> buffer{};
    int n = 0;
    do {
        buffer[static_cast<std::size_t>(n++)] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0 || n < min_digits);
    while (n > 0)
        out.push_back(buffer[static_cast<std::size_t>(--n)]);
}

// Ids written by hand or by another tool may not name a file; such a conversation would open
// and take messages that could never be saved.
bool renew_unsafe_ids(AppData& data, const Clock& clock, const RandomSource& random) {
    bool renewed = false;
    for (Conversation& conversation : data.conversations) {
        if (is_file_safe_id(conversation.id))
            continue;
        std::string fresh = new_id(clock, random);
        // Compared before the id is overwritten below, since afterwards the selection could no
        // longer be matched and would point at no conversation.
        if (data.settings.selected_conversation == conversation.id)
            data.settings.selected_conversation = fresh;
        conversation.id = std::move(fresh);
        renewed = true;
    }
    return renewed;
}

}  // namespace

Store Store::load(std::filesystem::path dir, Clock clock, RandomSource random) {
    remove_stale_temporary_files(dir);
    remove_stale_temporary_files(dir / "transcripts");
    // A missing or unreadable state file leads to the default state, not to a failed load.
    AppData data = read_state(dir / "state.json").value_or(AppData{});
    auto general = std::find_if(data.projects.begin(), data.projects.end(),
                                [](const Project& p) { return p.id == kGeneralProjectId; });
    // The rotation keeps the order of the others: [a, b, general, c] becomes [general, a, b, c].
    if (general != data.projects.end()) {
        // Keep it as stored, only first.
        std::rotate(data.projects.begin(), general, general + 1);
    } else {
        data.projects.insert(data.projects.begin(),
                             Project{std::string(kGeneralProjectId), "General", clock(), true});
    }
    // Has to run before clock and random are moved into the store.
    const bool renewed = renew_unsafe_ids(data, clock, random);
    Store store(std::move(dir), std::move(data), std::move(clock), std::move(random));
    store.changed_at_load = renewed;
    return store;
}

std::string Store::make_id() const {
    return new_id(clock_, random_);
}

Project* Store::find_project(std::string_view id) {
    return find_by_id(data.projects, id);
}

Conversation* Store::find_conversation(std::string_view id) {
    return find_by_id(data.conversations, id);
}

const Conversation* Store::find_conversation(std::string_view id) const {
    return find_by_id(data.conversations, id);
}

std::optional<std::filesystem::path> Store::transcript_path(std::string_view id) const {
    return transcript_file(dir, id);
}

// Without a path or a readable file the result is an empty transcript. The status changes below
// are made in the returned copy only; the file is not rewritten here.
Transcript Store::load_transcript(std::string_view id) const {
    const auto path = transcript_path(id);
    if (!path)
        return {};
    Transcript transcript = read_transcript(*path).value_or(Transcript{});
    // What was in flight when the program last stopped can no longer finish.
    for (Item& item : transcript.items) {
        if (auto* tool = item.get_if<Item::Tool>()) {
            if (tool->status == ToolStatus::Pending || tool->status == ToolStatus::Running)
                tool->status = ToolStatus::Failed;
        } else if (auto* approval = item.get_if<Item::Approval>()) {
            if (approval->state == ApprovalState::Pending)
                approval->state = ApprovalState::Expired;
        }
    }
    return transcript;
}

std::string Store::create_project(std::string_view name) {
    std::string_view trimmed = text::trim(name);
    Project project{make_id(), std::string(trimmed.empty() ? kUntitledProject : trimmed), clock_(),
                    true};
    // Copied, not moved, because the id is still needed for the return value.
    data.projects.push_back(project);
    return project.id;
}

bool Store::rename_project(std::string_view id, std::string_view name) {
    const std::string_view trimmed = text::trim(name);
    if (id == kGeneralProjectId || trimmed.empty())
        return false;
    Project* project = find_project(id);
    if (!project)
        return false;
    // The new string is complete before the old name is replaced, so name may be a view of this
    // very record.
    project->name = std::string(trimmed);
    return true;
}

// Nothing returned means the request was refused and nothing changed. An empty list means the
// project is gone but no conversation was deleted, either because it had none or because they
// moved to the general project.
std::optional<std::vector<std::string>> Store::delete_project(std::string_view id,
                                                              bool delete_conversations) {
    if (id == kGeneralProjectId || !find_project(id))
        return std::nullopt;
    const std::string project_id(id);  // id may point into a record that goes away

    // The ids are copied out first because delete_conversation erases from data.conversations,
    // which would invalidate a loop running over it.
    std::vector<std::string> members;
    for (const Conversation& c : data.conversations) {
        if (c.project_id == project_id)
            members.push_back(c.id);
    }
    std::vector<std::string> deleted;
    if (delete_conversations) {
        for (const std::string& member : members) {
            delete_conversation(member);
            deleted.push_back(member);
        }
    } else {
        for (Conversation& c : data.conversations) {
            if (c.project_id == project_id)
                c.project_id = std::string(kGeneralProjectId);
        }
    }
    std::erase_if(data.projects, [&](const Project& p) { return p.id == project_id; });
    if (data.settings.kanban_project == project_id)
        data.settings.kanban_project.reset();
    return deleted;
}

// An unknown project id is not an error: the conversation goes to the general project. Both times
// start from one clock reading, so they are equal.
std::string Store::create_conversation(std::string_view project_id, std::string title,
                                       std::string description, bool title_set) {
    const TimeStamp now = clock_();
    Conversation c;
    c.id = make_id();
    c.project_id =
        find_project(project_id) ? std::string(project_id) : std::string(kGeneralProjectId);
    c.title = std::move(title);
    c.description = std::move(description);
    c.title_set = title_set;
    c.created_at = now;
    c.updated_at = now;
    data.conversations.push_back(std::move(c));
    // c has been moved from by now, so the id is read from the stored record.
    return data.conversations.back().id;
}

std::optional<std::string> Store::create_card(std::string_view project_id, std::string_view title,
                                              std::string_view description) {
    const std::string_view trimmed = text::trim(title);
    if (trimmed.empty())
        return std::nullopt;
    return create_conversation(project_id, std::string(trimmed),
                               std::string(text::trim(description)), true);
}

bool Store::update_card(std::string_view id, std::string_view title, std::string_view description) {
    const std::string_view trimmed = text::trim(title);
    Conversation* c = find_conversation(id);
    if (!c || trimmed.empty())
        return false;
    // Copies first: title or description may be views of this very record.
    std::string new_title(trimmed);
    std::string new_description(text::trim(description));
    c->title = std::move(new_title);
    c->description = std::move(new_description);
    c->title_set = true;
    return true;
}

// Goes through update_card, so a blank title is refused, the title counts as set, and the stored
// description is trimmed along the way.
bool Store::rename_conversation(std::string_view id, std::string_view title) {
    const Conversation* c = find_conversation(id);
    if (!c)
        return false;
    const std::string description = c->description;
    return update_card(id, title, description);
}

// An id without a record still has its transcript removed and its selection cleared. A failed file
// removal is ignored, and the conversation is gone from the state all the same.
void Store::delete_conversation(std::string_view id) {
    const std::string conversation_id(id);  // id may point into a record that goes away
    std::erase_if(data.conversations,
                  [&](const Conversation& c) { return c.id == conversation_id; });
    // An unreadable transcript that could not be set aside is kept.
    if (auto path = transcript_path(conversation_id); path && !is_held_back(*path)) {
        std::error_code ignored;
        std::filesystem::remove(*path, ignored);
    }
    if (data.settings.selected_conversation == conversation_id)
        data.settings.selected_conversation.reset();
}

// Sorts pointers, so the stored order of conversations is untouched, and equal times keep that
// order. With limit 2 and folders /a at time 30, /a at 20 and /b at 10, the result is /a, /b:
// repeats do not use up the limit.
std::vector<std::string> Store::recent_workdirs(std::size_t limit) const {
    std::vector<const Conversation*> order;
    order.reserve(data.conversations.size());
    for (const Conversation& c : data.conversations)
        order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const Conversation* a, const Conversation* b) {
        return a->updated_at > b->updated_at;
    });
    std::vector<std::string> folders;
    for (const Conversation* c : order) {
        if (folders.size() >= limit)
            break;
        if (!c->workdir)
            continue;
        if (std::find(folders.begin(), folders.end(), *c->workdir) != folders.end())
            continue;
        folders.push_back(*c->workdir);
    }
    return folders;
}

// The description is offered as a draft only while the conversation has no user message.
std::optional<std::string> initial_draft(const Conversation& conversation,
                                         const std::vector<Item>& items) {
    for (const Item& item : items) {
        if (item.is<Item::User>())
            return std::nullopt;
    }
    const std::string_view draft = text::trim(conversation.description);
    if (draft.empty())
        return std::nullopt;
    return std::string(draft);
}

// Uses the first line that is not blank: "\n  Fix it\nmore" gives "Fix it". Length is counted in
// scalars, not bytes, so a multi-byte character is not cut in half. A line of 61 keeps its first
// 60, loses any blanks at that cut and gains "...", which makes at most 63.
std::string title_from_message(std::string_view message) {
    std::string_view line;
    while (true) {
        const std::size_t end = message.find('\n');
        // A carriage return before the line feed is white space and goes with the trim.
        line = text::trim(message.substr(0, end));
        if (!line.empty() || end == std::string_view::npos)
            break;
        message.remove_prefix(end + 1);
    }
    if (line.empty())
        return std::string(kNewConversationTitle);
    if (text::scalar_count(line) <= 60)
        return std::string(line);
    return std::string(text::trim_end(text::first_scalars(line, 60))) + "...";
}

// The time in hex without padding, then six random bytes of two digits each. Time 255 and a first
// byte of 5 start the id with "ff05". The reserve covers the longest case, 16 + 12 digits. The id
// is not compared with existing ones.
std::string new_id(const Clock& clock, const RandomSource& random) {
    std::array<std::uint8_t, 6> bytes{};
    random(bytes);
    const TimeStamp ms = clock();
    std::string id;
    id.reserve(28);
    append_hex(id, ms, 1);
    for (std::uint8_t b : bytes)
        append_hex(id, b, 2);
    return id;
}

}  // namespace orilo
