import QtQuick
import Orilo

// One transcript row in the activity panel: a caption over its body, or a tool call's
// header with its detail and output. Only the rows of the row's own kind exist. While a row
// streams, its text reaches the screen at most once per frame; the final text at once.
Item {
    id: entry

    property ItemRow row: null

    readonly property int kind: row ? row.kind : -1
    readonly property int status: row ? row.status : 0
    readonly property bool streaming: row ? row.streaming === true : false
    readonly property string source_text: row ? row.text : ""
    readonly property string source_output: row ? row.output : ""
    readonly property bool live: streaming || (kind === ItemKind.Tool && status === ToolStatus.Running)
    property string shown_text: ""
    property string shown_output: ""
    // A long text is shown in pieces, only those near the view made: one text holding all of
    // it would be laid out whole each time the entry is made.
    readonly property bool pieced: shown_text.length > 2000
    // The text of an entry not pieced. Read from the text alone: a binding that read `pieced`
    // too could run before `pieced` follows a new text and lay a long one out whole.
    readonly property string unpieced_text: shown_text.length > 2000 ? "" : shown_text

    // The part of the entry the list's view shows, in the entry's coordinates; all of it when
    // the entry stands alone.
    readonly property Flickable list_view: ListView.view
    readonly property real view_top: list_view ? list_view.contentY - y : -1e9
    readonly property real view_bottom: list_view ? list_view.contentY + list_view.height - y : 1e9

    readonly property alias content: body_loader.item

    function show_now() {
        frame.stop();
        shown_text = source_text;
        shown_output = source_output;
    }
    function source_changed() {
        if (!live)
            show_now();
        else if (!frame.running)
            frame.start();
    }
    function approval_text(row) {
        const mark = row.status === ApprovalState.Pending ? "" : row.status <= ApprovalState.AutoAllowed ? "  \u2713" : "  \u2717";
        return row.tool + " " + row.target + mark;
    }

    onSource_textChanged: source_changed()
    onSource_outputChanged: source_changed()
    onLiveChanged: if (!live)
        show_now()
    Component.onCompleted: show_now()

    Timer {
        id: frame
        interval: 16
        onTriggered: {
            entry.shown_text = entry.source_text;
            entry.shown_output = entry.source_output;
        }
    }

    implicitHeight: body_loader.item ? (body_loader.item as Item).implicitHeight : 0
    height: implicitHeight

    Loader {
        id: body_loader
        width: entry.width
        sourceComponent: {
            switch (entry.kind) {
            case ItemKind.User:
                return user_rows;
            case ItemKind.Assistant:
                return assistant_rows;
            case ItemKind.Thinking:
                return thinking_rows;
            case ItemKind.Tool:
                return tool_rows;
            case ItemKind.Approval:
                return approval_rows;
            case ItemKind.Notice:
                return notice_rows;
            }
            return null;
        }
    }

    // Qt 6.4's qmllint does not see this file's ids inside a Loader's component (and the
    // Loader refuses a bound one), so it is told not to report them as unknown.
    // qmllint disable unqualified
    Component {
        id: user_rows
        Column {
            spacing: 5
            ActivityLabel {
                objectName: "label"
                text: qsTr("YOU")
            }
            SelectableText {
                objectName: "body"
                visible: !entry.pieced
                width: entry.width
                content: entry.unpieced_text
                color: Theme.text
            }
            Loader {
                id: user_pieces
                objectName: "pieces"
                active: entry.pieced
                visible: active
                width: entry.width
                sourceComponent: SegmentedText {
                    objectName: "activity_pieces"
                    width: entry.width
                    content: entry.shown_text
                    color: Theme.text
                    view_top: entry.view_top - user_pieces.y
                    view_bottom: entry.view_bottom - user_pieces.y
                }
            }
        }
    }
    Component {
        id: assistant_rows
        Column {
            spacing: 5
            ActivityLabel {
                objectName: "label"
                text: "ORILO"
            }
            SelectableText {
                objectName: "body"
                visible: !entry.pieced
                width: entry.width
                content: entry.unpieced_text
                color: Theme.text
            }
            Loader {
                id: assistant_pieces
                objectName: "pieces"
                active: entry.pieced
                visible: active
                width: entry.width
                sourceComponent: SegmentedText {
                    width: entry.width
                    content: entry.shown_text
                    color: Theme.text
                    view_top: entry.view_top - assistant_pieces.y
                    view_bottom: entry.view_bottom - assistant_pieces.y
                }
            }
        }
    }
    Component {
        id: thinking_rows
        Column {
            spacing: 5
            ActivityLabel {
                objectName: "label"
                text: entry.streaming ? qsTr("THINKING...") : qsTr("THOUGHT")
            }
            SelectableText {
                objectName: "body"
                visible: !entry.pieced
                width: entry.width
                content: entry.unpieced_text
                color: Theme.text_secondary
                font_italic: true
            }
            Loader {
                id: thinking_pieces
                objectName: "pieces"
                active: entry.pieced
                visible: active
                width: entry.width
                sourceComponent: SegmentedText {
                    width: entry.width
                    content: entry.shown_text
                    color: Theme.text_secondary
                    font_italic: true
                    view_top: entry.view_top - thinking_pieces.y
                    view_bottom: entry.view_bottom - thinking_pieces.y
                }
            }
        }
    }
    Component {
        id: tool_rows
        Column {
            spacing: 5
            ActivityToolRow {
                objectName: "tool_row"
                width: entry.width
                row: entry.row
            }
            ActivityOutputBlock {
                objectName: "detail"
                width: entry.width
                height: implicitHeight
                color: Theme.track
                text_color: Theme.text
                show_marks: true
                text: entry.row.text !== "" ? entry.row.text : entry.row.target
            }
            Loader {
                objectName: "output"
                active: entry.shown_output !== "" || entry.status === ToolStatus.Running
                visible: active
                width: entry.width
                sourceComponent: ActivityOutputBlock {
                    width: entry.width
                    height: implicitHeight
                    color: Theme.ink
                    text_color: entry.shown_output !== "" ? Theme.paper : Theme.stone
                    text: entry.shown_output !== "" ? entry.shown_output : qsTr("No output yet. Some programs only print when they finish.")
                }
            }
        }
    }
    Component {
        id: approval_rows
        Column {
            spacing: 5
            ActivityLabel {
                objectName: "label"
                text: qsTr("APPROVAL")
            }
            SelectableText {
                objectName: "body"
                width: entry.width
                content: entry.approval_text(entry.row)
                color: Theme.text_secondary
                font_family: Theme.font_mono
                show_marks: true
                line_breaks: false
            }
        }
    }
    Component {
        id: notice_rows
        Column {
            SelectableText {
                objectName: "body"
                width: entry.width
                content: entry.shown_text
                color: Theme.text_secondary
                show_marks: true
            }
        }
    }
    // qmllint enable unqualified
}
