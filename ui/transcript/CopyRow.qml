import QtQuick
import Orilo

// The row under a finished answer: its time and a button that copies the whole answer. The
// "Copied" state belongs to the answer, which outlives this row.
Item {
    id: copy_row

    property CopiedAnswer assistant_message: null

    readonly property bool copied: assistant_message ? assistant_message.copied : false
    readonly property string time: assistant_message && assistant_message.row ? assistant_message.row.time : ""
    // The first words of the answer, as plain text; its source while its start is not
    // converted yet.
    readonly property string answer_start: {
        const row = assistant_message ? assistant_message.row : null;
        const blocks = row ? row.blocks : null;
        const first = blocks && blocks.rowCount() > 0 ? blocks.get(0) : null;
        const text = !first ? "" : first.kind === BlockKind.Pending ? String(row.text).slice(0, 200) : String(first.text);
        const line = text.trim().split("\n")[0];
        return line.length > 60 ? line.slice(0, 60) + "…" : line;
    }

    height: 24
    implicitHeight: 24
    implicitWidth: cells.implicitWidth

    Row {
        id: cells

        height: 24
        spacing: 4

        CopyRowTime {
            objectName: "copy_time"
            height: 24
            text: copy_row.time
            visible: text !== ""
        }
        ButtonBase {
            id: copy_button

            objectName: "copy_button"
            width: copy_content.implicitWidth + 14
            height: 24
            press_scale: 1
            Accessible.name: copy_label.text
            // Which answer: its first words.
            Accessible.description: copy_row.answer_start
            onClicked: {
                if (copy_row.assistant_message)
                    copy_row.assistant_message.copy_requested();
            }

            Rectangle {
                anchors.fill: parent
                radius: 6
                color: copy_button.hovered ? Theme.border : Qt.rgba(Theme.border.r, Theme.border.g, Theme.border.b, 0)

                Behavior on color  {
                    ColorAnimation {
                        duration: Theme.duration_fast
                    }
                }
            }
            Row {
                id: copy_content

                x: 7
                height: 24
                spacing: 5

                Icon {
                    y: 5.5
                    size: 13
                    icon: copy_row.copied ? Icons.check : Icons.copy
                    color: copy_row.copied ? Theme.success : Theme.text_muted
                }
                Text {
                    id: copy_label

                    objectName: "copy_label"
                    height: 24
                    text: copy_row.copied ? qsTr("Copied") : qsTr("Copy")
                    textFormat: Text.PlainText
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.font
                    font.pointSize: Theme.points(11.5)
                    color: copy_button.hovered ? Theme.text_secondary : Theme.text_muted
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
