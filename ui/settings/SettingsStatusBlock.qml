import QtQuick
import Orilo

// Which terminal client was found and where: a small success dot before one line of text.
Item {
    id: status_block

    implicitHeight: label.implicitHeight

    Rectangle {
        objectName: "status_dot"
        y: (status_block.height - 7) / 2
        width: 7
        height: 7
        radius: 3.5
        color: Theme.success
    }
    Text {
        id: label

        objectName: "status_text"
        x: 13
        width: status_block.width - 13
        height: status_block.height
        text: MainWindow.orilo_binary_label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.text
        font.pixelSize: 12
        font.weight: Font.Medium
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
