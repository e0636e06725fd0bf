import QtQuick
import Orilo

// Why the General project's Rename and Delete do nothing.
Text {
    width: 208
    text: qsTr("General is always there: it cannot be renamed or deleted.")
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 11
    color: Theme.text_muted
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
