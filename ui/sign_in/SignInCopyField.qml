import QtQuick
import Orilo

// A rounded box holding one line of text to copy: the user selects it with the pointer or the
// keyboard and copies it, and nothing edits it.
Rectangle {
    id: box

    property alias text: field.text
    property real inset: 10
    property color text_color: Theme.text_secondary
    property real font_pixels: 11
    readonly property alias field: field

    radius: 8

    TextFieldBase {
        id: field

        x: box.inset
        width: box.width - 2 * box.inset
        height: box.height
        // A long line scrolls inside the box rather than past its rounded edge.
        clip: true
        read_only: true
        // A new text shows from its start; the cursor would otherwise stay at its end.
        onTextChanged: cursorPosition = 0
        Component.onCompleted: cursorPosition = 0
        color: box.text_color
        // Whole font: the base's pixel size would win over a point size.
        font: Qt.font({
                "family": Theme.font_mono,
                "pointSize": Theme.points(box.font_pixels)
            })
    }
}
