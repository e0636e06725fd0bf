/*
 * Turns the stored projects and conversations, the card editor's state and the marks into rows for
 * the board. The filter is settled first, since the layout depends on it; the places from the
 * layout are then joined with the records by id, sorted and given their display texts. The lookup
 * tables hold views and pointers into the arguments and the layout, so they serve only within one
 * call, while the rows own their strings.
 */
#include "view/board_rows.h"

#include <algorithm>
#include <unordered_map>

#include "i18n/tr.h"
#include "store/paths.h"
#include "view/display_names.h"

namespace orilo::view {

// A stored id whose project no longer exists counts as no filter, so the board falls back to all
// projects; the setting itself is not changed.
std::optional<std::string> board_filter(const AppData& data) {
    const std::optional<std::string>& stored = data.settings.kanban_project;
    if (!stored)
        return std::nullopt;
    const bool exists = std::any_of(data.projects.begin(), data.projects.end(),
                                    [&](const Project& p) { return p.id == *stored; });
    return exists ? stored : std::nullopt;
}

BoardRows board_rows(const AppData& data, const BoardEditor& editor, const RowMarks& marks,
                     std::string_view language, const Environment& env) {
    const std::optional<std::string> filter = board_filter(data);
    const BoardLayout layout = kanban_layout(data.projects, data.conversations, filter, editor);

    std::unordered_map<std::string_view, const Project*> projects;
    for (const Project& p : data.projects)
        projects.emplace(p.id, &p);
    std::unordered_map<std::string_view, const Conversation*> conversations;
    for (const Conversation& c : data.conversations)
        conversations.emplace(c.id, &c);
    // An id without a project gives an empty name.
    auto project_name = [&](std::string_view id) -> std::string {
        auto found = projects.find(id);
        return found == projects.end() ? std::string()
                                       : project_display_name(*found->second, language);
    };

    // Oldest conversation first, the new-card form last; the sort moves two pointers per
    // card, and each row is built once, in its place.
    struct Entry {
        const CardLayout* card;
        const Conversation* conversation;  // null for the new-card form
    };
    std::vector<Entry> order;
    order.reserve(layout.cards.size());
    for (const CardLayout& card : layout.cards) {
        // The form has no conversation, so it must be caught before the lookup, which would drop
        // it.
        if (card.id == kNewCardId) {
            order.push_back({&card, nullptr});
            continue;
        }
        // A card without a conversation record gets no row, so a null pointer in an entry always
        // means the form.
        if (auto found = conversations.find(card.id); found != conversations.end())
            order.push_back({&card, found->second});
    }
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        // With a form on either side, `a` goes first only if it is the conversation; two forms
        // compare as equal, as a valid sort order requires.
        if (!a.conversation || !b.conversation)
            return a.conversation && !b.conversation;
        if (a.conversation->created_at != b.conversation->created_at)
            return a.conversation->created_at < b.conversation->created_at;
        // Equal creation times fall back to the id, so the order does not hang on the layout's.
        return a.conversation->id < b.conversation->id;
    });

    // Many cards share a folder.
    std::unordered_map<std::string_view, std::string> folders;
    auto folder_of = [&](const std::string& workdir) -> const std::string& {
        // The path is worked out only when its key is new. The returned reference stays valid as
        // the map grows, because unordered_map does not move its elements.
        auto [at, added] = folders.try_emplace(workdir);
        if (added)
            at->second = display_path(workdir, env);
        return at->second;
    };

    BoardRows rows;
    rows.cards.reserve(order.size());
    for (const Entry& entry : order) {
        const CardLayout& card = *entry.card;
        CardRow& row = rows.cards.emplace_back();
        row.height = card.height;
        row.y = card.y;
        if (!entry.conversation) {
            // The form takes only its place and project; the other fields keep their defaults, so
            // its column is 0 whatever the layout says.
            row.editing = true;
            row.id = card.id;
            row.project = project_name(card.project_id);
            row.project_id = card.project_id;
            continue;
        }
        const Conversation& c = *entry.conversation;
        row.column = static_cast<int>(card.column);
        row.description = card_description(c.description);
        // A conversation's own card can be in editing too, so this flag alone does not tell the
        // form apart.
        row.editing = card.editing;
        if (c.workdir)
            row.folder = folder_of(*c.workdir);
        row.fresh = marks.fresh.contains(c.id);
        row.id = c.id;
        row.just_moved = marks.just_moved.contains(c.id);
        row.leaving = marks.leaving.contains(c.id);
        row.project = project_name(c.project_id);
        row.project_id = c.project_id;
        row.running = marks.running.contains(c.id);
        row.title = conversation_display_title(c.title, language);
    }
    for (const LaneLayout& lane : layout.lanes) {
        auto found = projects.find(lane.id);
        // A lane that matches no project keeps the name the layout gave it.
        rows.lanes.push_back(
            {lane.adding, lane.counts, lane.height, lane.id,
             found == projects.end() ? lane.name : project_display_name(*found->second, language),
             lane.y});
    }
    rows.column_counts = layout.column_counts;
    rows.height = layout.height;
    rows.all_projects = !filter;
    // Equals the id of one entry in the filter list below: a project's, or the empty id of "All
    // projects".
    rows.filter_id = filter.value_or(std::string());
    rows.filter_name = filter ? project_name(*filter) : i18n::tr(language, "All projects");
    rows.project_filter.push_back({std::string(), i18n::tr(language, "All projects")});
    for (const Project& p : data.projects)
        rows.project_filter.push_back({p.id, project_display_name(p, language)});
    return rows;
}

}  // namespace orilo::view
