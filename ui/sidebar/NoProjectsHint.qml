import QtQuick
import Orilo

// The sidebar's hint while its list is empty: a 90 px block with the text
// centred in it.
Item {
    implicitHeight: 90
    height: 90

    Text {
        id: hint
        objectName: "no_projects_text"
        x: 8
        width: Math.max(0, parent.width - 16)
        y: (90 - implicitHeight) / 2
        text: qsTr("Create a project with + to start. A project groups the conversations of one piece of work.")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.text_secondary
        font.pointSize: Theme.points(12.5)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
