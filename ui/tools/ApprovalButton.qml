import QtQuick
import QtQuick.Layouts
import Orilo

// One pill answer button. It keeps its natural width while the row has room and gives up
// label width (eliding) only when the row is narrower than the three buttons.
ButtonBase {
    id: button

    property string label: ""
    property bool with_icon: false
    property color fill: "transparent"
    property color fill_hover: Theme.border
    property color line: "transparent"
    property color line_hover: "transparent"
    property int line_width: 0
    property color label_color: Theme.text
    readonly property real lead: 16 + (with_icon ? 24 : 0)
    // Rounded up: a layout gives whole pixels, and one short of the text elides it.
    readonly property real natural_width: lead + Math.ceil(label_text.implicitWidth) + 16
    readonly property alias pill: pill

    implicitWidth: natural_width
    implicitHeight: 34
    Layout.preferredWidth: natural_width
    Layout.minimumWidth: lead + 16
    Layout.maximumWidth: natural_width
    Layout.fillWidth: true
    Layout.preferredHeight: 34
    press_scale: 0.96
    press_curve: Theme.ease_out
    press_duration: Theme.duration_fast
    Accessible.name: label

    Rectangle {
        id: pill

        anchors.fill: parent
        radius: 17
        color: button.hovered ? button.fill_hover : button.fill
        border.width: button.line_width
        border.color: button.hovered ? button.line_hover : button.line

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
    }
    Loader {
        active: button.with_icon
        x: 16
        y: 9
        sourceComponent: ApproveIcon {
        }
    }
    Text {
        id: label_text

        objectName: "button_label"
        x: button.lead
        width: Math.max(0, button.width - button.lead - 16)
        height: 34
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: button.label
        textFormat: Text.PlainText
        color: button.label_color
        font.family: Theme.font
        font.pixelSize: 13
        font.weight: Font.Medium
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
