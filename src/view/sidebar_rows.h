#pragma once

// The sidebar as one flat list: project headers with their conversations, then the archived
// section.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/records.h"
#include "view/id_set.h"

namespace orilo::view {

struct ConversationRow {
    enum Kind : int { ProjectHeader = 0, Conversation = 1, ArchivedHeader = 2, Archived = 3 };

    int column = 0;
    int count = 0;
    bool expanded = false;
    bool fresh = false;
    std::string id;
    int kind = ProjectHeader;
    bool leaving = false;
    bool locked = false;
    int member_count = 0;
    bool running = false;
    bool selected = false;
    std::string title;

    friend bool operator==(const ConversationRow&, const ConversationRow&) = default;
};

// The key of the model update: kind and id.
inline std::pair<int, std::string_view> conversation_row_key(const ConversationRow& row) {
    return {row.kind, row.id};
}

std::vector<ConversationRow> sidebar_rows(const AppData& data, const RowMarks& marks,
                                          std::string_view language);

}  // namespace orilo::view
