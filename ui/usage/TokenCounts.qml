import QtQuick
import Orilo

// The month's tokens: the total, its three parts and a note on what the limit really is.
// It comes in after the meters when the panel is shown, and goes with them.
Rectangle {
    id: block

    property bool shown: false
    property string total_tokens: ""
    property string input_tokens: ""
    property string cached_tokens: ""
    property string output_tokens: ""

    implicitHeight: content.implicitHeight + 40
    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: Theme.divider
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity  {
        SequentialAnimation {
            PauseAnimation {
                duration: 360
            }
            HouseAnimation {
                duration: Theme.duration_slow
            }
        }
    }

    Column {
        id: content

        x: 20
        y: 20
        width: block.width - 40
        spacing: 14

        SectionLabel {
            width: parent.width
            text: qsTr("TOKENS THIS MONTH")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            objectName: "total_row"
            height: Math.max(total.implicitHeight, unit.implicitHeight)
            spacing: 8

            Text {
                id: total

                objectName: "total"
                height: parent.height
                text: block.total_tokens
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignBottom
                color: Theme.text
                font.pixelSize: 34
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                id: unit

                objectName: "unit"
                height: parent.height
                text: qsTr("tokens")
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignBottom
                color: Theme.text_secondary
                font.pixelSize: 15
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Row {
            spacing: 28

            TokenCountCell {
                objectName: "input_cell"
                label: qsTr("INPUT")
                value: block.input_tokens
            }
            TokenCountCell {
                objectName: "cached_cell"
                label: qsTr("FROM CACHE")
                value: block.cached_tokens
            }
            TokenCountCell {
                objectName: "output_cell"
                label: qsTr("OUTPUT")
                value: block.output_tokens
            }
        }
        Text {
            width: parent.width
            text: qsTr("The real limit is a cost, not a number of tokens: what Orilo reads from the cache costs much less. In peak hours each request counts double.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.text_muted
            font.pixelSize: 11
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
