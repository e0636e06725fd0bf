import QtQuick
import QtQuick.Templates as T
import Orilo

// What the project menu's options reach of their menu: the chosen project and the choice;
// BoardProjectMenu is one. The options name this type, not BoardProjectMenu: Qt 6.4 refuses
// a property type that names the file making the part.
T.Popup {
    property BoardFrame kanban_board: null
    readonly property string chosen_id: kanban_board ? kanban_board.project_filter_id : ""

    // The menu closes first: the choice replaces the model it was made from.
    function choose(id) {
        const target = kanban_board;
        close();
        target.choose_project(id);
    }
}
