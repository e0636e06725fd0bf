import QtQuick
import Orilo

// The header's view switch: a track, the sliding highlight under the chosen
// view and one option per entry of the view-mode model.
Rectangle {
    id: view_switch

    readonly property real view_switch_highlight_x: 3 + Math.min(Math.max(MainWindow.view, View.Classic), View.Kanban) * 95

    width: 196
    height: 34
    radius: 17
    color: Theme.track
    // The palette the core sets before the window is first shown takes
    // effect at once.
    Behavior on color  {
        enabled: view_switch.Window.visibility !== Window.Hidden
        ColorAnimation {
            duration: Theme.duration
        }
    }

    // The view-mode model: an option's index is the view it selects.
    readonly property var view_modes: [qsTr("Classic"), qsTr("Kanban")]

    Item {
        id: highlight
        objectName: "view_switch_highlight"
        x: view_switch.view_switch_highlight_x
        y: 3
        width: 95
        height: 28
        opacity: MainWindow.view === View.Classic || MainWindow.view === View.Kanban ? 1 : 0
        visible: opacity > 0
        Behavior on x  {
            HouseAnimation {
                curve: Theme.ease_slide
            }
        }
        Behavior on opacity  {
            NumberAnimation {
                duration: Theme.duration
            }
        }

        BoxShadow {
            corner_radius: 14
            blur: 6
            card_width: 95
            card_height: 28
            offset_y: 1
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Theme.surface
        }
    }

    // The options lie at y 0, 95 × 34. The option itself offers no accessible
    // action, so each cell of the switch answers for a press on its option.
    Row {
        objectName: "view_switch_options"
        x: 3
        y: 0
        Repeater {
            model: view_switch.view_modes
            delegate: Item {
                id: cell
                required property int index
                required property string modelData
                readonly property string label: modelData
                width: 95
                height: 34
                Accessible.role: Accessible.RadioButton
                Accessible.name: label
                Accessible.checkable: true
                Accessible.checked: MainWindow.view === cell.index
                Accessible.selected: MainWindow.view === cell.index
                // Like a click: nothing while the switch cannot be clicked.
                Accessible.onPressAction: choose()
                Accessible.onToggleAction: choose()
                function choose() {
                    if (cell.enabled && cell.visible)
                        WindowState.view_chosen(cell.index);
                }

                ViewSwitchOption {
                    index: cell.index
                    label: cell.modelData
                }
            }
        }
    }
}
