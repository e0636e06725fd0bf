import QtQuick
import Orilo

// The floating card in the bottom-right corner that tells a signed-in user how
// to use the terminal command; the core supplies its texts and decides when it
// is wanted.
Item {
    id: banner

    property real window_width: 0
    property real window_height: 0

    readonly property bool path_hint_shown: MainWindow.path_hint_visible && MainWindow.account_state === AccountState.SignedIn
    readonly property real banner_height: row_height
    readonly property real path_hint_y: window_height - banner_height - 20 + (path_hint_shown ? 0 : 16)
    readonly property real banner_close_button_scale: close_touch.pressed ? 0.88 : 1
    // The row: padding 14, spacing 12; badge 30, the text column (272), close 26.
    readonly property real text_column_height: title.implicitHeight + 6 + body.implicitHeight + (command.active ? 6 + 30 : 0)
    readonly property real row_height: Math.max(30, text_column_height, 26) + 28

    function click_close() {
        WindowState.path_hint_closed();
    }

    x: window_width - 400
    y: path_hint_y
    width: 380
    height: row_height
    opacity: path_hint_shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity  {
        HouseAnimation {
            curve: Theme.ease_slide
            duration: Theme.duration_slow
        }
    }
    Behavior on y  {
        HouseAnimation {
            curve: Theme.ease_slide
            duration: Theme.duration_slow
        }
    }

    BoxShadow {
        corner_radius: 14
        blur: 30
        card_width: banner.width
        card_height: banner.height
        offset_y: 10
    }

    Rectangle {
        id: card
        objectName: "path_hint_card"
        anchors.fill: parent
        radius: 14
        color: Theme.surface
        border.width: 1
        border.color: Theme.border_strong

        // Presses, the wheel and hover on the card never reach the page underneath.
        MouseArea {
            objectName: "path_hint_card_touch"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }

        Rectangle {
            objectName: "terminal_badge"
            x: 14
            y: 14
            width: 30
            height: 30
            radius: 9
            color: Theme.ink
            Icon {
                x: 7
                y: 7
                size: 16
                line_width: 1.9
                icon: Icons.terminal
                color: Theme.peach
            }
        }

        Column {
            objectName: "path_hint_text_column"
            x: 14 + 30 + 12
            y: 14
            width: 272
            spacing: 6

            Text {
                id: title
                objectName: "path_hint_title"
                width: parent.width
                text: MainWindow.path_hint_title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                id: body
                objectName: "path_hint_text"
                width: parent.width
                text: MainWindow.path_hint_text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text_secondary
                font.pixelSize: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Loader {
                id: command
                objectName: "path_hint_command"
                width: parent.width
                height: active ? 30 : 0
                visible: active
                active: MainWindow.path_hint_command !== ""
                sourceComponent: PathHintCommand {
                }
            }
        }

        Item {
            id: close_button
            objectName: "banner_close_button"
            x: 380 - 14 - 26
            y: 14
            width: 26
            height: 26

            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Close")
            Accessible.description: MainWindow.path_hint_title
            // Like a click: nothing while the banner is hidden or covered.
            Accessible.onPressAction: if (close_button.enabled && close_button.visible)
                banner.click_close()

            Rectangle {
                anchors.fill: parent
                radius: 13
                color: close_touch.containsMouse ? Theme.border : Qt.alpha(Theme.border, 0)
                scale: banner.banner_close_button_scale
                Behavior on color  {
                    ColorAnimation {
                        duration: Theme.duration_fast
                    }
                }
                Behavior on scale  {
                    HouseAnimation {
                        duration: Theme.duration_fast
                    }
                }
                Icon {
                    x: 6
                    y: 6
                    size: 14
                    icon: Icons.cross
                    color: close_touch.containsMouse ? Theme.text : Theme.text_secondary
                }
            }
            MouseArea {
                id: close_touch
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: banner.click_close()
            }
        }
    }
}
