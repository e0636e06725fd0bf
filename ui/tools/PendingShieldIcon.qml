import QtQuick
import Orilo

// The head of a waiting permission request: a shield badge and what the agent wants to do.
// The title wraps in full: the path or address it names is part of what is approved.
Item {
    id: header

    property string title: ""

    implicitHeight: Math.max(26, title_text.implicitHeight)
    height: implicitHeight

    Rectangle {
        width: 26
        height: 26
        radius: 13
        color: Theme.accent_soft

        Icon {
            x: 5.5
            y: 5.5
            icon: Icons.shield
            size: 15
            color: Theme.accent
        }
    }
    MarkedText {
        id: title_text

        objectName: "prompt_title"
        x: 36
        width: Math.max(0, header.width - 36)
        height: header.height
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        raw: header.title
        color: Theme.text
        font.family: Theme.font
        font.pointSize: Theme.points(13.5)
        font.weight: Font.DemiBold
    }
}
