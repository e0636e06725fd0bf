#pragma once

// The board's fixed lengths in logical pixels: the layout places lanes and cards by them, and
// the screens draw by the same ones.

namespace orilo::board_geometry {

// Vertical, used by the layout.
inline constexpr float lane_header = 36;  // a lane's header row, while every project is shown
inline constexpr float lane_top_space = 10;
inline constexpr float lane_bottom_space = 22;
inline constexpr float card_gap = 12;  // between the cards of one column
inline constexpr float min_column_height = 94;
inline constexpr float edited_card = 176;    // the card in the editor, and the new-card form
inline constexpr float new_card_slot = 188;  // what the new-card form takes of its column

// Horizontal, used by the screens: four columns of equal width.
inline constexpr float board_side = 20;  // from the board's edge to the first column
inline constexpr float column_gap = 12;  // between two columns

}  // namespace orilo::board_geometry
