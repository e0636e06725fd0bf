import QtQuick
import Orilo

// The peak-hour note the client sent with the usage, shown as it came, after a small dot.
Rectangle {
    id: note

    property string message: ""

    implicitHeight: Math.max(message_text.implicitHeight, 8) + 24
    radius: 8
    color: Theme.accent_soft

    Rectangle {
        objectName: "note_dot"
        x: 12
        y: 12
        width: 8
        height: 8
        radius: 4
        color: Theme.brand
    }
    Text {
        id: message_text

        objectName: "note_text"
        x: 30
        y: 12
        width: note.width - 42
        text: note.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.text
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
