import QtQuick
import Orilo

// The card shown while no usage report is there and none is on its way.
Rectangle {
    id: card

    implicitHeight: notice.implicitHeight + 98
    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: Theme.divider

    Icon {
        objectName: "gauge"
        x: 28
        y: (card.height - 42 - notice.height) / 2
        size: 30
        icon: Icons.gauge
        color: Theme.text_secondary
    }
    Text {
        id: notice

        objectName: "unavailable_text"
        x: 28
        y: (card.height - 42 - height) / 2 + 42
        width: card.width - 56
        text: qsTr("Orilo did not send the usage of your plan. Check your plan on the web.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.text_secondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
