import QtQuick
import Orilo

// Agent-supplied text (a command, a path, a tool's name) shown as it is meant: characters
// that act unseen and long runs of blanks are marks in a colour of their own (ShownText),
// so what the user reads is what they approve. A text without marks is shown as it is, in
// plain text. Set `raw`; a component that sets `text` itself shows that, unmarked.
Text {
    id: marked

    property string raw: ""
    property color mark_color: Theme.invisible_mark
    // Line feeds stay line breaks; otherwise they are marked, as on a single line.
    property bool line_breaks: false
    readonly property string styled: ShownText.styled(raw, mark_color, line_breaks)
    // The shown form with its marks as text.
    readonly property string shown: styled === "" ? text : ShownText.plain(raw, line_breaks)

    text: styled === "" ? raw : styled
    textFormat: styled === "" ? Text.PlainText : Text.StyledText
    Accessible.role: Accessible.StaticText
    Accessible.name: shown
}
