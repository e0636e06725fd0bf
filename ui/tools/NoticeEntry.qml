import QtQuick
import Orilo

// A notice of the conversation: an info line in the caption colour, or an error on a soft
// box that hugs a short text and spans the row for a long one. A notice may hold the client's
// own words: what acts unseen in them is marked.
Item {
    id: notice

    property ItemRow row: null
    property EntryState message_entry: null

    readonly property bool error: row && row.status === NoticeLevel.Error
    readonly property string message: row && row.text ? row.text : ""
    readonly property real box_width: Math.min(width, measure.implicitWidth + 24)

    implicitHeight: notice_text.implicitHeight + 12
    height: implicitHeight

    // The text's width on one line.
    MarkedText {
        id: measure

        visible: false
        raw: notice.message
        line_breaks: true
        font: notice_text.font
    }

    Rectangle {
        id: box

        objectName: "notice_box"
        x: Math.max(notice.width - notice.box_width, 0) / 2
        width: notice.box_width
        height: notice.height
        radius: 8
        color: notice.error ? Theme.accent_soft : "transparent"

        MarkedText {
            id: notice_text

            objectName: "notice_text"
            x: 12
            y: 6
            width: Math.max(0, box.width - 24)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            raw: notice.message
            line_breaks: true
            color: notice.error ? Theme.danger : Theme.text_secondary
            font.family: Theme.font
            font.pointSize: Theme.points(12.5)
        }
    }
}
