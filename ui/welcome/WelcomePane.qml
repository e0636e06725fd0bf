import QtQuick
import Orilo

// Shown while no conversation is open: the logo, a heading, one line on how
// work is organised and the New conversation button, centred as one block.
Item {
    id: pane

    readonly property string start_label: qsTr("New conversation")
    // The button row: 16 padding, the 16 px icon, 8 spacing, the label, 16 padding.
    readonly property real start_minimum: 56
    readonly property real start_width: Math.max(start_minimum, Math.min(width, label.implicitWidth + 56))
    readonly property real start_x: Math.max(width - start_width, 0) / 2
    readonly property real start_scale: start_button.face_scale
    readonly property real block_height: 88 + heading.implicitHeight + explanation.implicitHeight + 40 + 3 * 14
    readonly property real block_y: (height - block_height) / 2

    implicitWidth: Math.max(220, heading.implicitWidth, explanation.implicitWidth, label.implicitWidth + 56)
    implicitHeight: block_height

    Item {
        objectName: "welcome_logo_cell"
        y: pane.block_y
        width: pane.width
        height: 88

        AnimatedLogo {
            objectName: "welcome_logo"
            x: Math.max(pane.width - 220, 0) / 2
            width: 220
            size: 58
        }
    }
    Text {
        id: heading
        objectName: "welcome_heading"
        y: pane.block_y + 88 + 14
        width: pane.width
        horizontalAlignment: Text.AlignHCenter
        text: MainWindow.has_projects ? qsTr("Pick a conversation, or start one") : qsTr("Welcome to Orilo")
        textFormat: Text.PlainText
        color: Theme.text
        font.pixelSize: 24
        font.weight: Font.Medium
        font.letterSpacing: -0.8
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: explanation
        objectName: "welcome_explanation"
        y: heading.y + heading.implicitHeight + 14
        width: pane.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Start a conversation in a folder. Projects are optional: use them to group related work.")
        textFormat: Text.PlainText
        color: Theme.text_secondary
        font.pointSize: Theme.points(13.5)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Item {
        id: button_cell
        objectName: "welcome_button_cell"
        y: explanation.y + explanation.implicitHeight + 14
        width: pane.width
        height: 40

        ButtonBase {
            id: start_button
            objectName: "welcome_button"
            x: pane.start_x
            y: 6
            width: pane.start_width
            height: 34
            press_scale: 0.96
            Accessible.name: pane.start_label
            onClicked: MainWindow.new_conversation("")

            Rectangle {
                width: start_button.width
                height: 34
                radius: 17
                color: start_button.hovered ? Theme.accent_button_hover : Theme.accent_button
                Behavior on color  {
                    ColorAnimation {
                        duration: Theme.duration_fast
                    }
                }
            }
            WelcomeNewConversationIcon {
                objectName: "welcome_button_icon"
                x: 16
                y: 9
            }
            Text {
                id: label
                objectName: "welcome_button_label"
                x: 40
                width: Math.max(0, start_button.width - 56)
                height: 34
                verticalAlignment: Text.AlignVCenter
                text: pane.start_label
                textFormat: Text.PlainText
                color: Theme.white
                font.pixelSize: 13
                font.weight: Font.Medium
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
