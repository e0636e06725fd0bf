import QtQuick
import Orilo

// The block of a missing client: the install command to copy, "Check again", and a way to
// the settings, where the client's path is set.
Column {
    id: block

    property real page_width: 0
    readonly property real column_width: Math.min(page_width - 48, 440) - 64
    readonly property string label: qsTr("Check again")
    readonly property string settings_label: qsTr("Settings")
    readonly property real press_scale: check_button.face.scale
    readonly property real button_width: check_button.width
    readonly property real button_x: buttons.x + check_button.x

    signal clicked
    signal settings_clicked

    x: 32
    width: column_width
    spacing: 10

    SignInCopyField {
        objectName: "install_command_box"
        width: block.column_width
        height: 40
        color: Theme.ink
        inset: 12
        text_color: Theme.paper
        font_pixels: 11.5
        // The build's own command, never a second copy.
        text: MainWindow.install_command
        field.objectName: "install_command_field"
    }

    Item {
        width: block.column_width
        height: 34

        Row {
            id: buttons

            objectName: "install_buttons"
            x: Math.max(block.column_width - width, 0) / 2
            spacing: 8

            SignInButton {
                id: check_button

                objectName: "check_again_button"
                variant: SignInButton.Outlined
                label: block.label
                max_width: block.column_width
                onClicked: block.clicked()
            }
            SignInButton {
                objectName: "sign_in_settings_button"
                variant: SignInButton.Quiet
                label: block.settings_label
                max_width: block.column_width
                onClicked: block.settings_clicked()
            }
        }
    }
}
