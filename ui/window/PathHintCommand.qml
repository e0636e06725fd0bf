import QtQuick
import Orilo

// The read-only export line of the path hint banner: selectable for copying,
// and scrolling sideways so a long line can be followed to its end.
Rectangle {
    id: box

    readonly property alias input: input

    height: 30
    implicitHeight: 30
    radius: 7
    color: Theme.background_deep

    TextFieldBase {
        id: input
        objectName: "path_hint_command_input"
        x: 10
        width: Math.max(0, box.width - 20)
        height: 30
        clip: true
        read_only: true
        autoScroll: true
        text: MainWindow.path_hint_command
        // The line shows from its start, `export PATH="`; the cursor would otherwise stay at
        // its end and scroll the start out of view.
        onTextChanged: cursorPosition = 0
        Component.onCompleted: cursorPosition = 0
        color: Theme.text
        font: Qt.font({
                "family": Theme.font_mono,
                "pointSize": Theme.points(11.5)
            })
    }
}
