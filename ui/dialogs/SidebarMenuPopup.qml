import QtQuick
import QtQuick.Templates as T
import Orilo

// The sidebar's floating menu card for one row: the row menu, or the delete confirmation it
// leads to. It fades and grows in from its top-left corner and fades out while an action
// closes it. A press outside or Escape closes it at once; it is destroyed when it closes.
T.Popup {
    id: popup

    property bool appeared: false
    readonly property bool shown: appeared && !WindowState.menu_closing
    property real card_scale: shown ? 1 : 0.92
    readonly property real card_height: content.height + 12
    // Where the sidebar asked for the menu, in the window.
    readonly property real anchor_y: WindowState.sidebar_origin.y + WindowState.menu_y
    readonly property alias content: content

    x: WindowState.sidebar_origin.x + WindowState.menu_x
    // A card that grows past the window's bottom (a long name in the confirmation) moves up.
    y: Math.min(anchor_y, Math.max(0, WindowState.window_height - card_height - 8))
    width: 240
    height: card_height
    padding: 0
    modal: false
    dim: false
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    background: null

    // The card is no dialog to assistive technology: its entries are buttons of their own.
    Binding {
        target: popup.contentItem ? popup.contentItem.parent : null
        property: "Accessible.ignored"
        value: true
    }

    onOpened: appeared = true
    onClosed: destroy()

    Behavior on card_scale  {
        HouseAnimation {
            duration: Theme.duration_fast
        }
    }

    // Leaving the signed-in state closes the menu: it would stay usable above the sign-in page.
    Connections {
        target: MainWindow
        function onAccount_stateChanged() {
            if (MainWindow.account_state !== AccountState.SignedIn)
                popup.close();
        }
    }

    Item {
        id: layer
        objectName: "menu_layer"
        width: 240
        height: popup.card_height
        opacity: popup.shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity  {
            HouseAnimation {
                duration: Theme.duration_fast
            }
        }

        Item {
            width: 240
            height: popup.card_height
            transform: Scale {
                xScale: popup.card_scale
                yScale: popup.card_scale
            }

            BoxShadow {
                corner_radius: 10
                blur: 24
                offset_y: 8
                card_width: 240
                card_height: popup.card_height
            }
            Rectangle {
                objectName: "menu_card"
                width: 240
                height: popup.card_height
                radius: 10
                color: Theme.surface
                border.width: 1
                border.color: Theme.border_strong
            }
            // While an action closes the menu its entries take no more clicks.
            Loader {
                id: content
                objectName: "menu_content"
                x: 6
                y: 6
                width: 228
                enabled: !WindowState.menu_closing
                sourceComponent: WindowState.menu_confirming ? confirm_component : menu_component
            }
        }
    }

    Component {
        id: menu_component
        RowMenu {
        }
    }
    Component {
        id: confirm_component
        DeleteConfirmPopup {
        }
    }
}
