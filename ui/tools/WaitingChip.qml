import QtQuick
import Orilo

// "waiting": the mark of a tool call that has not started.
Text {
    height: 38
    verticalAlignment: Text.AlignVCenter
    text: qsTr("waiting")
    textFormat: Text.PlainText
    color: Theme.text_muted
    font.family: Theme.font
    font.pointSize: Theme.points(11.5)
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
