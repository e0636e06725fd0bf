import QtQuick
import Orilo

// One option of the header's view switch: icon and label centred together in
// 95 × 34; bold and accented while its view is shown. A click chooses it.
Item {
    id: option

    property int index: 0
    property string label: ""

    readonly property bool selected: MainWindow.view === index
    readonly property real row_width: 14 + 6 + label_text.implicitWidth
    readonly property real row_x: (width - row_width) / 2

    width: 95
    height: 34
    implicitWidth: row_width
    implicitHeight: 34

    Icon {
        objectName: "view_option_icon"
        x: option.row_x
        y: 10
        size: 14
        icon: option.index === View.Classic ? Icons.chat : Icons.board
        color: option.selected ? Theme.accent : Theme.text_secondary
    }
    Text {
        id: label_text
        objectName: "view_option_label"
        x: option.row_x + 20
        height: 34
        verticalAlignment: Text.AlignVCenter
        text: option.label
        textFormat: Text.PlainText
        color: option.selected ? Theme.text : Theme.text_secondary
        font.pointSize: Theme.points(12.5)
        font.weight: option.selected ? Font.DemiBold : Font.Normal
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    MouseArea {
        objectName: "view_option_touch"
        width: 95
        height: 34
        cursorShape: Qt.PointingHandCursor
        onClicked: WindowState.view_chosen(option.index)
    }
}
