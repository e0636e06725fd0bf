import QtQuick
import Orilo

// The board as the main window embeds it, for the board's cases.
KanbanBoard {
    width: 1020
    height: 820
    all_projects: MainWindow.board_all_projects
    content_height: MainWindow.board_content_height
    cards: MainWindow.cards
    project_filter_id: MainWindow.board_filter_id
    project_filter_title: MainWindow.board_filter_name
    lanes: MainWindow.lanes
    project_filter: MainWindow.project_filter
    column_counts: MainWindow.column_heights
}
