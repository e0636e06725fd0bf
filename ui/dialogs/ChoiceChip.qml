import QtQuick
import Orilo

// A pill of a two-way choice. The selected chip shows a check mark; a danger chip's selected
// look is warm, in the danger colour. Only a chip that is not selected reacts to the pointer.
ButtonBase {
    id: chip

    property string label: ""
    property bool selected: false
    property bool danger: false
    // The object name of the check mark, so each chip's mark can be told apart.
    property string check_name: ""

    readonly property color text_color: selected ? (danger ? Theme.danger : Theme.text) : Theme.text_secondary

    // Room left and right of the content; a row of chips may narrow it to fit its width.
    property real side_padding: 10
    readonly property real label_width: label_text.implicitWidth

    implicitWidth: side_padding + (selected ? 12 + 5 : 0) + label_width + side_padding
    width: implicitWidth
    height: 26
    press_scale: 1

    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected

    Rectangle {
        objectName: "pill"
        anchors.fill: parent
        radius: 13
        border.width: 1
        color: chip.selected ? (chip.danger ? Theme.accent_soft : Theme.track) : chip.hovered ? Theme.border : Qt.alpha(Theme.border, 0)
        border.color: chip.selected ? (chip.danger ? Theme.danger : Theme.border_strong) : Theme.divider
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
    Icon {
        objectName: chip.check_name
        x: chip.side_padding
        y: 7
        size: 12
        line_width: 2
        visible: chip.selected
        icon: Icons.check
        color: chip.text_color
    }
    Text {
        id: label_text
        objectName: "label"
        x: chip.selected ? chip.side_padding + 12 + 5 : chip.side_padding
        height: 26
        text: chip.label
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        font.pointSize: Theme.points(11.5)
        color: chip.text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
