pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Orilo

// The popup of the board's project filter: "All projects" and every project. It closes on
// any click and on Escape, and is destroyed once closed. It is never taller than the window;
// the rest of the list scrolls.
ProjectMenuFrame {
    id: menu

    readonly property var entries: kanban_board ? kanban_board.project_filter : null
    readonly property real list_height: 34 * option_repeater.count + 10
    readonly property alias list: list
    readonly property alias option_repeater: option_repeater

    width: 240
    height: Math.max(Math.min(list_height, (parent ? parent.height : list_height) - y - 8), 44)
    padding: 0
    modal: false
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onClosed: destroy()

    // The menu is no dialog to assistive technology: its options are buttons of their own.
    Binding {
        target: menu.contentItem ? menu.contentItem.parent : null
        property: "Accessible.ignored"
        value: true
    }

    background: Item {
        BoxShadow {
            corner_radius: 10
            blur: 24
            offset_y: 8
            card_width: menu.width
            card_height: menu.height
        }
        Rectangle {
            width: menu.width
            height: menu.height
            radius: 10
            color: Theme.surface
            border.width: 1
            border.color: Theme.border_strong
        }
    }
    Flickable {
        id: list
        objectName: "menu_list"
        width: menu.width
        height: menu.height
        clip: true
        contentWidth: 240
        contentHeight: menu.list_height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        // Any press closes the menu, also one between or around the entries, as one
        // outside it does: a backdrop, not a control.
        MouseArea {
            objectName: "menu_padding"
            width: menu.width
            height: Math.max(list.height, menu.list_height)
            onPressed: menu.close()
        }
        Column {
            y: 6
            width: 240
            spacing: 2

            Repeater {
                id: option_repeater
                model: menu.entries
                delegate: BoardProjectOption {
                    required property var model
                    project_menu: menu
                    entry: model
                }
            }
        }
    }
}
