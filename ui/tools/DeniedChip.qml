import QtQuick
import Orilo

// "denied": the mark of a tool call the user refused.
Text {
    height: 38
    verticalAlignment: Text.AlignVCenter
    text: qsTr("denied")
    textFormat: Text.PlainText
    color: Theme.danger
    font.family: Theme.font
    font.pointSize: Theme.points(11.5)
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
