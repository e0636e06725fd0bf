import QtQuick
import Orilo

// The hint of an empty To do or Done area, centred on the area on one line; on a narrow
// board a longer hint wraps inside the area rather than running into the next one.
Text {
    id: hint

    property int column: 0
    property real area_width: 0

    width: Math.min(implicitWidth, Math.max(0, area_width - 16))
    x: (area_width - width) / 2
    y: 20
    height: Math.max(40, implicitHeight)
    text: column === BoardColumn.Todo ? qsTr("New conversations and cards start here") : column === BoardColumn.Done ? qsTr("Drop finished work here") : ""
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignTop
    color: Theme.text_muted
    font.pointSize: Theme.points(11.5)
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
