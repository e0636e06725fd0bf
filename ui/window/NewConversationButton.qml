import QtQuick
import Orilo

// The sidebar's accent button that starts a conversation outside any project.
Item {
    id: button

    readonly property real new_conversation_button_scale: touch.pressed ? 0.96 : 1
    readonly property real content_width: 16 + 16 + 8 + caption.implicitWidth + 16

    function click() {
        WindowState.new_conversation_clicked();
    }

    width: Math.max(240, content_width)
    height: 34

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("New conversation")
    // Like a click: nothing while the touch area cannot be clicked (covered
    // by the sign-in layer, or faded out).
    Accessible.onPressAction: if (button.enabled && button.visible)
        click()

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 17
        color: touch.containsMouse ? Theme.accent_button_hover : Theme.accent_button
        scale: button.new_conversation_button_scale
        // The palette the core sets before the window is first shown takes
        // effect at once.
        Behavior on color  {
            enabled: frame.Window.visibility !== Window.Hidden
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }
        Behavior on scale  {
            HouseAnimation {
                duration: Theme.duration_fast
            }
        }

        // The content row is centred in the button: padding 16, spacing 8.
        Item {
            x: (frame.width - button.content_width) / 2 + 16
            width: button.content_width - 32
            height: 34

            SidebarNewConversationIcon {
                x: 0
                y: 9
            }
            Text {
                id: caption
                objectName: "new_conversation_caption"
                x: 16 + 8
                height: 34
                verticalAlignment: Text.AlignVCenter
                text: qsTr("New conversation")
                textFormat: Text.PlainText
                color: Theme.white
                font.pixelSize: 13
                font.weight: Font.Medium
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.click()
    }
}
