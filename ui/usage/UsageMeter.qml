import QtQuick
import Orilo

// One usage period: its caption, the percentage in large figures, the bar, what is used and
// left, and when the period renews. While shown it fades in and rises after its delay, its
// figure counting to the percentage; when hidden it goes back, so it plays again next time.
Rectangle {
    id: card

    required property UsageRow row
    required property int index
    property bool shown: false

    readonly property int delay: index * 120
    // The content's own height; the row makes every card as tall as the tallest.
    readonly property real content_height: content.implicitHeight + 40
    // The figure counts from where it stands to the target.
    property real figure: shown ? row.percent : 0
    readonly property string figure_text: String(Math.sign(figure) * Math.round(Math.abs(figure)))
    property real slide: shown ? 0 : 14

    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: Theme.divider
    opacity: shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity  {
        SequentialAnimation {
            PauseAnimation {
                duration: card.delay
            }
            HouseAnimation {
                duration: Theme.duration_slow
            }
        }
    }
    Behavior on slide  {
        SequentialAnimation {
            PauseAnimation {
                duration: card.delay
            }
            HouseAnimation {
                duration: Theme.duration_slow
            }
        }
    }
    Behavior on figure  {
        SequentialAnimation {
            PauseAnimation {
                duration: card.delay
            }
            HouseAnimation {
                curve: Theme.ease_out_cubic
                duration: Theme.reduced_motion ? 0 : 1400
            }
        }
    }

    Column {
        id: content

        x: 20
        y: 20 + card.slide
        width: card.width - 40
        spacing: 12

        SectionLabel {
            width: parent.width
            text: card.row.title
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            objectName: "figure_row"
            height: Math.max(figure_label.implicitHeight, percent_sign.implicitHeight)
            spacing: 6

            Text {
                id: figure_label

                objectName: "figure"
                height: parent.height
                text: card.figure_text
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignBottom
                color: Theme.text
                font.pixelSize: 40
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                id: percent_sign

                objectName: "percent_sign"
                height: parent.height
                text: "%"
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignBottom
                color: Theme.text_secondary
                font.pixelSize: 18
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Meter {
            objectName: "meter"
            width: parent.width
            value: card.row.percent
            delay: card.delay
            revealed: card.shown
        }
        Item {
            width: parent.width
            height: Math.max(used.implicitHeight, left.implicitHeight)

            Text {
                id: used

                objectName: "used"
                width: parent.width - left.width
                text: card.row.used
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.text_secondary
                font.pixelSize: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                id: left

                objectName: "left"
                x: parent.width - width
                text: card.row.left
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: 12
                font.weight: Font.Medium
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            objectName: "resets"
            width: parent.width
            text: card.row.resets
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.text_muted
            font.family: Theme.font_mono
            font.pixelSize: 11
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
