import QtQuick
import Orilo
import "styled_text.js" as StyledText

// A block quote of an answer: a bar on the left, then styled text in the caption colour over
// its invisible plain twin.
Item {
    id: block

    property string text: ""
    property string styled: ""
    property bool streaming: false

    signal open_link(string url)

    height: implicitHeight
    implicitHeight: Math.max(measure.implicitHeight, body.contentHeight)

    FrameGate {
        id: plain

        source: block.text
        live: block.streaming
    }
    FrameGate {
        id: rich

        source: block.styled
        live: block.streaming
    }

    Rectangle {
        id: bar

        objectName: "bar"
        width: 3
        height: block.height
        radius: 1.5
        color: Theme.peach
    }

    Item {
        id: column

        x: 13
        width: block.width - 13
        height: block.height

        Text {
            id: measure

            objectName: "measure"
            width: column.width
            opacity: 0
            text: plain.value
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.font
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        StyledBody {
            id: body

            objectName: "body"
            width: column.width
            height: column.height
            text: StyledText.with_link_color(rich.value, Theme.accent)
            color: Theme.text_secondary
            onOpen_link: url => block.open_link(url)
        }
    }
}
