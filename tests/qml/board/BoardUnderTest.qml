import QtQuick
import Orilo

// The board as the main window embeds it: inputs bound to MainWindow, callbacks forwarded.
KanbanBoard {
    width: 1000
    height: 800
    all_projects: MainWindow.board_all_projects
    content_height: MainWindow.board_content_height
    cards: MainWindow.cards
    project_filter_id: MainWindow.board_filter_id
    project_filter_title: MainWindow.board_filter_name
    lanes: MainWindow.lanes
    project_filter: MainWindow.project_filter
    column_counts: MainWindow.column_heights
    onArchive_card: id => MainWindow.archive_card(id)
    onRefresh_board: MainWindow.refresh_board()
    onDelete_card: id => MainWindow.delete_card(id)
    onEdit_card: id => MainWindow.edit_card(id)
    onSet_kanban_project: id => MainWindow.set_kanban_project(id)
    onMove_card: (id, column) => MainWindow.move_card(id, column)
    onStart_new_card: project_id => MainWindow.start_new_card(project_id)
    onOpen_card: id => MainWindow.open_card(id)
    onSave_card: (key, title, description) => MainWindow.save_card(key, title, description)
}
