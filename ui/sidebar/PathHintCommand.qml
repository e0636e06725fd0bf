import QtQuick
import Orilo

// The read-only export line of the path hint banner, selectable for copying.
Rectangle {
    height: 30
    radius: 8
    color: Theme.ink

    TextInput {
        objectName: "path_hint_command_input"
        x: 10
        width: parent.width - 20
        height: parent.height
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        readOnly: true
        autoScroll: false
        selectByMouse: true
        text: MainWindow.path_hint_command
        color: Theme.paper
        selectedTextColor: "#302b28"
        selectionColor: Theme.peach
        font.family: Theme.font_mono
        font.pixelSize: 12
        Accessible.role: Accessible.EditableText
        Accessible.readOnly: true
    }
}
