import QtQuick
import Orilo

// A tool call's detail or output in the activity panel: a coloured block as tall as its
// whole text, selectable.
Rectangle {
    id: block

    property alias text: body.content
    property alias text_color: body.color

    radius: 7
    border.width: 0
    implicitHeight: body.implicitHeight + 16

    SelectableText {
        id: body
        x: 9
        y: 8
        width: block.width - 18
        font_family: Theme.font_mono
    }
}
