import QtQuick
import Orilo

// What the activity panel says while the conversation has nothing yet.
Text {
    text: qsTr("What Orilo thinks and runs shows here, whole.")
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    clip: true
    color: Theme.text_muted
    font.pixelSize: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
