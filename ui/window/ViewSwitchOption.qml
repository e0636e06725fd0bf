import QtQuick
import Orilo

// One option of the header's view switch, laid over the highlight.
Item {
    id: option

    property int index: 0
    property string label: ""

    Accessible.role: Accessible.Button
    Accessible.name: label
    // Like a click: nothing while the option cannot be clicked.
    Accessible.onPressAction: if (option.enabled && option.visible)
        WindowState.view_chosen(index)

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: WindowState.view_chosen(option.index)
    }
    Text {
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: option.label
        textFormat: Text.PlainText
        color: MainWindow.view === option.index ? Theme.text : Theme.text_secondary
        font.pixelSize: 13
        font.weight: Font.Medium
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
