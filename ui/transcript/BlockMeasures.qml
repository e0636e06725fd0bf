pragma Singleton
import QtQuick
import Orilo

// The fonts the blocks of an answer are laid out in, to measure blocks without items: one set
// for every answer, as each answer's own set took longer to make than its blocks.
QtObject {
    readonly property PlainTextMeasure body: PlainTextMeasure {
        font.family: Theme.font
        font.pixelSize: 14
    }
    readonly property PlainTextMeasure heading: PlainTextMeasure {
        font.family: Theme.font
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
    readonly property PlainTextMeasure code: PlainTextMeasure {
        font.family: Theme.font_mono
        font.pointSize: Theme.points(12.5)
    }
    // The height of a code block's language label.
    readonly property real label_height: label.height
    readonly property CodeLanguageLabel label: CodeLanguageLabel {
        visible: false
        text: "x"
    }
}
