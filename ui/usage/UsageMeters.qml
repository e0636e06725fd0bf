import QtQuick
import Orilo

// The usage periods side by side: equal cards 14 px apart, each as tall as the tallest.
Item {
    id: meters

    property var rows: null
    property bool shown: false

    readonly property real card_width: cards.count > 0 ? (width - 14 * (cards.count - 1)) / cards.count : 0

    // Cards come and go with the model; itemAt alone would not tell the height to look again.
    property int revision: 0

    implicitHeight: {
        revision;
        let tallest = 0;
        for (let i = 0; i < cards.count; ++i) {
            const card = cards.itemAt(i) as UsageMeter;
            if (card)
                tallest = Math.max(tallest, card.content_height);
        }
        return tallest;
    }

    Repeater {
        id: cards

        model: meters.rows
        onItemAdded: meters.revision += 1
        onItemRemoved: meters.revision += 1
        // Qt 6.4's qmllint does not see this file's ids inside a delegate.
        // qmllint disable unqualified
        delegate: UsageMeter {
            id: meter
            required property var model
            row: UsageRow {
                source: meter.model
            }
            x: index * (meters.card_width + 14)
            width: meters.card_width
            height: meters.height
            shown: meters.shown
        }
        // qmllint enable unqualified
    }
}
