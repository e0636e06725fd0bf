import QtQuick
import Orilo

// The read-only export line of the path hint banner, selectable for copying.
Rectangle {
    height: 30
    radius: 8
    color: Theme.ink

    TextFieldBase {
        objectName: "path_hint_command_input"
        x: 10
        width: parent.width - 20
        height: parent.height
        clip: true
        read_only: true
        autoScroll: false
        text: MainWindow.path_hint_command
        color: Theme.paper
        font.family: Theme.font_mono
        font.pixelSize: 12
    }
}
