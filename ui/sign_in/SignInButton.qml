import QtQuick
import Orilo

// A pill button of the sign-in page: primary (42 px, filled), outlined or quiet (34 px, the
// quiet one without a border). As wide as its content, never wider than max_width unless its
// content needs it.
ButtonBase {
    id: button

    enum Variant {
        Primary,
        Outlined,
        Quiet
    }

    property int variant: SignInButton.Outlined
    property string label: ""
    // The external-link icon in front of the label.
    property bool link_icon: false
    property real max_width: Infinity

    readonly property bool primary: variant === SignInButton.Primary
    readonly property real content_width: (link_icon ? 16 + 8 : 0) + label_text.implicitWidth
    readonly property real minimum_width: (link_icon ? 16 + 8 : 0) + 32
    readonly property real preferred_width: content_width + 32

    width: Math.max(minimum_width, Math.min(max_width, preferred_width))
    height: primary ? 42 : 34
    press_scale: 0.96
    Accessible.name: label

    Rectangle {
        id: body

        anchors.fill: parent
        radius: height / 2
        border.width: button.variant === SignInButton.Outlined ? 1 : 0
        border.color: button.hovered ? Theme.accent : Theme.border_strong
        color: button.primary ? (button.hovered ? Theme.accent_button_hover : Theme.accent_button) : (button.hovered ? Theme.border : "transparent")

        Behavior on color  {
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }
        Behavior on border.color  {
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }

        Row {
            x: Math.max(16, (parent.width - width) / 2)
            width: Math.min(button.content_width, parent.width - 32)
            height: parent.height
            spacing: 8

            SignInLinkIcon {
                visible: button.link_icon
                y: (parent.height - height) / 2
            }
            Text {
                id: label_text

                width: Math.min(implicitWidth, parent.width - (button.link_icon ? 24 : 0))
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: button.label
                textFormat: Text.PlainText
                color: button.primary ? Theme.white : button.variant === SignInButton.Quiet ? Theme.text_secondary : Theme.text
                font.pixelSize: button.primary ? 14 : 13
                font.weight: Font.Medium
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
