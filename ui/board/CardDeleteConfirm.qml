import QtQuick
import Orilo

// The delete control of a Done card: a trash button that turns, in place, into Delete and
// Keep.
Item {
    id: control

    property CardActions board_card: null
    readonly property bool confirming: board_card.confirming
    property real confirm_width: confirming ? 48 : 22
    readonly property real trash_scale: confirming ? 0.7 : trash.pressed ? 0.85 : 1
    readonly property real choices_scale: confirming ? 1 : 0.7
    readonly property alias trash: trash
    readonly property alias delete_button: delete_button
    readonly property alias keep_button: keep_button

    width: confirm_width
    height: 22
    implicitWidth: confirm_width
    implicitHeight: 22
    Behavior on confirm_width  {
        HouseAnimation {
            duration: Theme.duration_fast
        }
    }

    Item {
        id: trash_layer
        width: control.confirm_width
        height: 22
        opacity: control.confirming ? 0 : 1
        visible: opacity > 0
        Behavior on opacity  {
            HouseAnimation {
                duration: Theme.duration_fast
            }
        }
        transform: Scale {
            origin.x: control.confirm_width / 2
            origin.y: 11
            xScale: trash_scale_value.value
            yScale: trash_scale_value.value
        }
        QtObject {
            id: trash_scale_value
            property real value: control.trash_scale
            Behavior on value  {
                HouseAnimation {
                    duration: Theme.duration_fast
                }
            }
        }

        Rectangle {
            width: control.confirm_width
            height: 22
            radius: 6
            color: trash.containsMouse ? Theme.accent_soft : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Delete card")
            Accessible.onPressAction: if (trash.enabled && trash_layer.visible)
                control.board_card.confirming = true

            Icon {
                x: (control.confirm_width - 14) / 2
                y: 4
                icon: Icons.trash
                size: 14
                color: trash.containsMouse ? Theme.danger : Theme.text_muted
            }
            MouseArea {
                id: trash
                objectName: "trash"
                anchors.fill: parent
                enabled: !control.confirming
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onContainsMouseChanged: control.board_card.action_hovered = containsMouse
                onClicked: control.board_card.confirming = true
            }
        }
    }

    Item {
        id: choice_layer
        width: control.confirm_width
        height: 22
        opacity: control.confirming ? 1 : 0
        visible: opacity > 0
        Behavior on opacity  {
            HouseAnimation {
                duration: Theme.duration_fast
            }
        }
        transform: Scale {
            origin.x: control.confirm_width / 2
            origin.y: 11
            xScale: choices_scale_value.value
            yScale: choices_scale_value.value
        }
        QtObject {
            id: choices_scale_value
            property real value: control.choices_scale
            Behavior on value  {
                HouseAnimation {
                    duration: Theme.duration_fast
                }
            }
        }

        ConfirmIconButton {
            id: delete_button
            objectName: "delete_button"
            x: 0
            icon_path: Icons.check
            icon_size: 13
            disc_color: Theme.success
            label: qsTr("Delete")
            onClicked: {
                const card = control.board_card;
                card.confirming = false;
                card.action_hovered = false;
                card.delete_requested();
            }
        }
        ConfirmIconButton {
            id: keep_button
            objectName: "keep_button"
            x: Math.max(control.confirm_width - 22, 0)
            icon_path: Icons.cross
            icon_size: 12
            disc_color: Theme.brand
            label: qsTr("Keep")
            onClicked: control.board_card.confirming = false
        }
    }
}
