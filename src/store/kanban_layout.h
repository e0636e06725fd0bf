#pragma once

// Where the board's lanes and cards stand and how tall they are, in logical pixels.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"

namespace orilo {

// The board's editing state: a card open in the editor, the new-card form in a lane, or none.
struct BoardEditor {
    enum class Kind : std::uint8_t { Editing, NewCard, None };
    Kind kind = Kind::None;
    std::string id;  // Editing: the conversation id; NewCard: the lane's project id

    static BoardEditor editing(std::string conversation_id) {
        return {Kind::Editing, std::move(conversation_id)};
    }
    static BoardEditor new_card(std::string project_id) {
        return {Kind::NewCard, std::move(project_id)};
    }
    friend bool operator==(const BoardEditor&, const BoardEditor&) = default;
};

inline constexpr std::string_view kNewCardId = "new-card";

struct LaneLayout {
    std::string id;
    std::string name;
    std::array<std::int32_t, 4> counts{};
    float y = 0;
    float height = 0;
    bool adding = false;
    friend bool operator==(const LaneLayout&, const LaneLayout&) = default;
};

struct CardLayout {
    std::string id;  // kNewCardId for the new-card form
    std::string project_id;
    float y = 0;
    float height = 0;
    bool editing = false;
    Column column = Column::Todo;
    friend bool operator==(const CardLayout&, const CardLayout&) = default;
};

struct BoardLayout {
    std::vector<LaneLayout> lanes;
    std::vector<CardLayout> cards;  // lane by lane: the new-card form first, then the cards
    std::array<std::int32_t, 4> column_counts{};
    float height = 0;
};

// filter: the only project shown (it must exist), or none for all projects.
BoardLayout kanban_layout(const std::vector<Project>& projects,
                          const std::vector<Conversation>& conversations,
                          const std::optional<std::string>& filter, const BoardEditor& editor);

// A card's description as the board lays it out and shows it: trimmed, so that blanks alone
// are no description and the card's face agrees with its height.
std::string_view card_description(std::string_view description);

// A card's height from its description (82, 97 or 112); the edited card is 176.
float card_height(const std::string& description);

}  // namespace orilo
