import QtQuick
import Orilo

// The card under the header's edit button in which the user edits the conversation's title
// and description. While closed it is not drawn and lets every click through.
Item {
    id: popover

    property PaneFrame conversation_pane: null
    readonly property PaneFrame pane: conversation_pane
    readonly property alias editor: editor

    // The conversation the editor was opened on; its save goes there and nowhere else.
    property string opened_for: ""
    // While the focus is in the card, Tab goes round its inputs and buttons, as in a popup.
    readonly property bool keyboard_scope: true

    function open_editor() {
        opened_for = pane.conversation_id;
        editor.open();
    }

    opacity: pane.details_open ? 1 : 0
    visible: opacity > 0
    Behavior on opacity  {
        NumberAnimation {
            duration: Theme.duration
            easing.type: Easing.Bezier
            easing.bezierCurve: Theme.ease_out
        }
    }

    Item {
        anchors.fill: parent
        transform: Scale {
            origin.x: 12
            origin.y: 0
            xScale: card_scale.value
            yScale: card_scale.value
        }
        QtObject {
            id: card_scale
            property real value: popover.pane.details_open ? 1 : 0.96
            Behavior on value  {
                NumberAnimation {
                    duration: Theme.duration
                    easing.type: Easing.Bezier
                    easing.bezierCurve: Theme.ease_out
                }
            }
        }

        BoxShadow {
            corner_radius: 12
            offset_y: 8
            blur: 24
            card_width: popover.width
            card_height: popover.height
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.surface
            border.width: 1.5
            border.color: Theme.peach

            // A press on the card's margin stays on the card.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onWheel: wheel => wheel.accepted = true
            }
            DetailsEditor {
                id: editor
                x: 14
                y: 14
                width: popover.width - 28
                height: 168
                title: popover.pane.title
                description: popover.pane.description
                enabled: popover.pane.details_open
                title_size: 14
                description_size: 14
                onSaved: (title, description) => {
                    const id = popover.opened_for;
                    popover.pane.details_open = false;
                    popover.pane.save_details(id, title, description);
                }
                onCancelled: popover.pane.details_open = false
            }
        }
    }
}
