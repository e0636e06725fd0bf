import QtQuick
import Orilo

// The block of the wait for the browser: a spinner with its title, the sign-in address to
// copy, and the buttons that open the page again or give the sign-in up.
Column {
    id: step

    property real page_width: 0
    property string sign_in_address: ""
    readonly property real content_width: Math.min(page_width - 48, 440) - 64
    readonly property string open_label: qsTr("Open the page again")
    readonly property string cancel_label: qsTr("Cancel")
    readonly property real open_press_scale: open_button.face.scale
    readonly property real cancel_press_scale: cancel_button.face.scale

    signal open_clicked
    signal cancel_clicked

    x: 32
    width: content_width
    topPadding: 4
    spacing: 12

    Item {
        width: step.content_width
        height: Math.max(16, wait_title.implicitHeight)

        Row {
            x: Math.max(step.content_width - width, 0) / 2
            height: parent.height
            spacing: 10

            Spinner {
                size: 16
                y: (parent.height - height) / 2
            }
            Text {
                id: wait_title

                objectName: "wait_title"
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Waiting for the authorization")
                textFormat: Text.PlainText
                color: Theme.text_secondary
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    SignInCopyField {
        id: address

        objectName: "sign_in_address_box"
        width: step.content_width
        height: 34
        color: Theme.track
        inset: 10
        text_color: Theme.text_secondary
        font_pixels: 11
        text: step.sign_in_address
        field.objectName: "sign_in_address_field"
    }

    Item {
        width: step.content_width
        height: 34

        Row {
            objectName: "wait_buttons"
            x: Math.max(step.content_width - width, 0) / 2
            spacing: 8

            SignInButton {
                id: open_button

                objectName: "open_again_button"
                variant: SignInButton.Outlined
                label: step.open_label
                max_width: step.content_width
                onClicked: step.open_clicked()
            }
            SignInButton {
                id: cancel_button

                objectName: "cancel_sign_in_button"
                variant: SignInButton.Quiet
                label: step.cancel_label
                max_width: step.content_width
                onClicked: step.cancel_clicked()
            }
        }
    }
}
