import QtQuick
import Orilo

// What an empty conversation shows: the logo, a question and what the agent will do in the
// conversation's folder.
Item {
    id: intro

    property string folder: ""

    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: intro.width
        topPadding: 80
        spacing: 14

        Item {
            width: column.width
            height: 44
            Logo {
                x: Math.max(0, column.width - 44) / 2
                size: 44
                opacity: 0.9
            }
        }
        Text {
            objectName: "intro_title"
            width: column.width
            text: qsTr("What should Orilo do here?")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            color: Theme.text
            font.pixelSize: 20
            font.weight: Font.Medium
            font.letterSpacing: -0.5
            Accessible.name: text
        }
        Text {
            objectName: "intro_description"
            width: column.width
            text: Fill.text(qsTr("Orilo reads, edits and runs commands in {}. You approve what it changes."), intro.folder)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.text_secondary
            font.pixelSize: 13
            Accessible.name: text
        }
    }
}
