import QtQuick
import Orilo

// One transcript item as the screens read it (the items model's roles), typed so that the lint
// checks every name read from it. source is the delegate's model object, or a plain object of
// the same fields; a field it lacks reads as the core's default.
QtObject {
    property var source: null
    // Off where an answer's text is not shown while it streams: read with every piece, the
    // whole text would be copied each time.
    property bool text_while_streaming: true

    // -1 while there is no source: a kind no component shows.
    readonly property int kind: source?.kind ?? -1
    readonly property int status: source?.status ?? 0
    readonly property bool streaming: source?.streaming ?? false
    readonly property string text: !text_while_streaming && streaming && kind === ItemKind.Assistant ? "" : source?.text ?? ""
    readonly property string time: source?.time ?? ""
    readonly property string call_id: source?.call_id ?? ""
    readonly property string request_id: source?.request_id ?? ""
    readonly property string tool: source?.tool ?? ""
    readonly property string target: source?.target ?? ""
    readonly property string output: source?.output ?? ""
    // Child models: an answer's blocks, an approval's detail lines.
    readonly property var blocks: source?.blocks ?? null
    readonly property var lines: source?.lines ?? null
}
