import QtQuick
import Orilo

// A transcript row as plain text: what the message list shows of a row until the full
// entries take its place. Same inputs as they have.
Item {
    id: entry

    property Item conversation_pane: null
    property var row: null
    property int index: 0
    property real list_width: 0

    readonly property int kind: row ? row.kind : -1
    readonly property string shown_text: {
        if (!row)
            return "";
        if (kind === ItemKind.Tool || kind === ItemKind.Approval)
            return row.tool + " " + row.target + (row.output !== "" ? "\n" + row.output : "");
        return row.text;
    }

    x: Math.max((list_width - 820) / 2, 28)
    width: list_width - 2 * x
    height: kind >= ItemKind.User && kind <= ItemKind.Notice ? body.implicitHeight : 0

    Text {
        id: body
        width: entry.width
        visible: entry.height > 0
        text: entry.shown_text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: entry.kind === ItemKind.User ? Theme.text : entry.kind === ItemKind.Notice ? Theme.caption : Theme.text
        font.pixelSize: 14
        font.family: entry.kind === ItemKind.Tool || entry.kind === ItemKind.Approval ? Theme.font_mono : Theme.font
    }
}
