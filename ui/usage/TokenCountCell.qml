import QtQuick
import Orilo

// One labelled count: a small caption with the count in large type below.
Column {
    id: cell

    property string label: ""
    property string value: ""

    spacing: 4

    SectionLabel {
        text: cell.label
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: "count"
        text: cell.value
        textFormat: Text.PlainText
        color: Theme.text
        font.pixelSize: 17
        font.weight: Font.DemiBold
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
