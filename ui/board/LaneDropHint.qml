import QtQuick
import Orilo

// The hint of an empty To do or Done area, centred on the area even when wider than it.
Text {
    id: hint

    property int column: 0
    property real area_width: 0

    x: (area_width - width) / 2
    y: 20
    height: 40
    text: column === 0 ? qsTr("New conversations and cards start here") : column === 3 ? qsTr("Drop finished work here") : ""
    textFormat: Text.PlainText
    verticalAlignment: Text.AlignTop
    color: Theme.muted
    font.pointSize: Theme.points(11.5)
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
