import QtQuick
import Orilo

// The styled text of a running-text or quote block: links open on a left-button release, and
// the pointer becomes a hand over them. Its user labels it for assistive technology with the
// plain text, and reads its lines as drawn (a paragraph, or a list when list is set).
Text {
    id: body

    property bool list: false

    signal open_link(string url)

    textFormat: Text.RichText
    wrapMode: Text.Wrap
    font.family: Theme.font
    font.pixelSize: 14
    Accessible.role: list ? Accessible.List : Accessible.Paragraph

    // Only a left-button release over a link opens it.
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: eventPoint => {
            const link = body.linkAt(eventPoint.position.x, eventPoint.position.y);
            if (link !== "")
                body.open_link(link);
        }
    }

    HoverHandler {
        id: hover

        cursorShape: body.linkAt(hover.point.position.x, hover.point.position.y) !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
