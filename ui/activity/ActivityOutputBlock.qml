import QtQuick
import Orilo

// A tool call's detail or output in the activity panel: a coloured block as tall as its
// whole text, selectable.
Rectangle {
    id: block

    property alias text: body.content
    property alias text_color: body.color
    property alias show_marks: body.show_marks

    radius: 7
    border.width: 0
    implicitHeight: body.implicitHeight + 16

    SelectableText {
        id: body
        objectName: "block_text"
        x: 9
        y: 8
        width: block.width - 18
        font_family: Theme.font_mono
    }
}
