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
    // The client's words: what acts unseen in them is marked.
    MarkedText {
        id: message_text

        objectName: "note_text"
        x: 30
        y: 12
        width: note.width - 42
        raw: note.message
        wrapMode: Text.Wrap
        line_breaks: true
        color: Theme.text
        font.pixelSize: 12
    }
}
