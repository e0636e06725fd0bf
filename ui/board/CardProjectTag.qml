import QtQuick
import Orilo

// The pill with the card's project, at most half a column wide; a card's action row may
// narrow it further, the name then elided.
Rectangle {
    id: tag

    property string project: ""
    property real column_width: 0
    readonly property real natural_width: Math.min(label.implicitWidth + 14, column_width / 2)

    width: natural_width
    height: 18
    implicitWidth: natural_width
    implicitHeight: 18
    radius: 9
    color: Theme.track

    Text {
        id: label
        objectName: "tag_text"
        x: 7
        width: Math.max(tag.width - 14, 0)
        y: (18 - height) / 2
        text: tag.project
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.text_secondary
        font.pointSize: Theme.points(10.5)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
