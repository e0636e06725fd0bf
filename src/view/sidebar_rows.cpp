/*
 * Flattens projects and conversations into one list of rows. One pass groups pointers to the open
 * conversations by project and collects the archived ones of all projects; then each project gives
 * a header and, when expanded, its conversations, and the archived section closes the list. The
 * pointers and string views refer into the given data, which must stay unchanged until the rows
 * are built.
 */
#include "view/sidebar_rows.h"

#include <algorithm>
#include <unordered_map>

#include "i18n/tr.h"
#include "view/display_names.h"

namespace orilo::view {
namespace {

ConversationRow conversation_row(const orilo::Conversation& c, int kind,
                                 const std::optional<std::string>& selected, const RowMarks& marks,
                                 std::string_view language) {
    ConversationRow row;
    row.column = static_cast<int>(c.column);
    row.fresh = marks.fresh.contains(c.id);
    row.id = c.id;
    row.kind = kind;
    row.leaving = marks.leaving.contains(c.id);
    row.running = marks.running.contains(c.id);
    row.selected = selected && *selected == c.id;
    row.title = conversation_display_title(c.title, language);
    return row;
}

}  // namespace

std::vector<ConversationRow> sidebar_rows(const AppData& data, const RowMarks& marks,
                                          std::string_view language) {
    const std::optional<std::string>& selected = data.settings.selected_conversation;

    // Conversations of each project in store order, and how many belong to it at all.
    std::unordered_map<std::string_view, std::vector<const orilo::Conversation*>> listed;
    // Counts archived conversations too: a project with three open and two archived ones gets
    // count 3 but member_count 5.
    std::unordered_map<std::string_view, int> members;
    std::vector<const orilo::Conversation*> archived;
    // An open conversation whose project_id matches no project gets no row, while an archived one
    // is listed regardless of its project.
    for (const orilo::Conversation& c : data.conversations) {
        ++members[c.project_id];
        if (c.archived)
            archived.push_back(&c);
        else
            listed[c.project_id].push_back(&c);
    }

    std::vector<ConversationRow> rows;
    // The upper bound is one row for each project and conversation plus the archived header, so
    // the vector never grows while filling.
    rows.reserve(data.projects.size() + data.conversations.size() + 1);
    for (const Project& project : data.projects) {
        std::vector<const orilo::Conversation*> own;
        if (auto found = listed.find(project.id); found != listed.end())
            own = found->second;
        // Newest created first; the stable sort leaves conversations with equal times in store
        // order.
        std::stable_sort(own.begin(), own.end(), [](const auto* a, const auto* b) {
            return a->created_at > b->created_at;
        });

        ConversationRow header;
        header.count = static_cast<int>(own.size());
        header.expanded = project.expanded;
        header.fresh = marks.fresh.contains(project.id);
        header.id = project.id;
        header.kind = ConversationRow::ProjectHeader;
        header.leaving = marks.leaving.contains(project.id);
        header.locked = project.id == "general";
        if (auto found = members.find(project.id); found != members.end())
            header.member_count = found->second;
        header.title = project_display_name(project, language);
        rows.push_back(std::move(header));

        if (project.expanded) {
            for (const auto* c : own)
                rows.push_back(
                    conversation_row(*c, ConversationRow::Conversation, selected, marks, language));
        }
    }

    // With nothing archived the section is left out, header included.
    if (!archived.empty()) {
        // Archived rows go by the last update, unlike the open ones, which go by creation.
        std::stable_sort(archived.begin(), archived.end(), [](const auto* a, const auto* b) {
            return a->updated_at > b->updated_at;
        });
        ConversationRow header;
        header.count = static_cast<int>(archived.size());
        header.expanded = data.settings.archived_expanded;
        // The row key holds the kind as well, so this fixed id cannot clash with a project of the
        // same id.
        header.id = "archived";
        header.kind = ConversationRow::ArchivedHeader;
        header.title = i18n::tr(language, "Archived");
        rows.push_back(std::move(header));
        if (data.settings.archived_expanded) {
            for (const auto* c : archived)
                rows.push_back(
                    conversation_row(*c, ConversationRow::Archived, selected, marks, language));
        }
    }
    return rows;
}

}  // namespace orilo::view
