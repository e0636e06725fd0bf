import QtQuick
import Orilo
import "styled_text.js" as StyledText

// A paragraph, list, table or other running text of an answer: styled text with links, over an
// invisible plain twin that assistive technology reads. The block is as high as the taller of
// the two, since the styled text may wrap to more lines than the plain one.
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

    Text {
        id: measure

        objectName: "measure"
        width: block.width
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
        width: block.width
        height: block.height
        text: StyledText.with_link_color(rich.value, Theme.accent)
        color: Theme.text
        onOpen_link: url => block.open_link(url)
    }
}
