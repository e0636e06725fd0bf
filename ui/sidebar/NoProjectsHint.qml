import QtQuick
import Orilo

// The sidebar's hint while there is no project yet.
Item {
    implicitHeight: hint.implicitHeight

    Text {
        id: hint
        x: 8
        width: parent.width - 16
        text: qsTr("Create a project with + to start. A project groups the conversations of one piece of work.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.text_muted
        font.pixelSize: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
