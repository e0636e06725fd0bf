import QtQuick
import Orilo

// The block of the signed-out state: one button that starts the sign-in in the browser.
Item {
    id: step

    property real page_width: 0
    readonly property real column_width: Math.min(page_width - 48, 440) - 64
    readonly property string label: qsTr("Sign in with Orilo")
    readonly property real press_scale: button.face.scale
    readonly property real button_width: button.width
    readonly property real button_x: button.x

    signal clicked

    x: 32
    width: column_width
    height: 50
    implicitHeight: height

    SignInButton {
        id: button

        objectName: "sign_in_button"
        variant: SignInButton.Primary
        link_icon: true
        label: step.label
        max_width: step.column_width
        x: Math.max(step.column_width - width, 0) / 2
        y: 8
        onClicked: step.clicked()
    }
}
