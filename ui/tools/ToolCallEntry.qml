import QtQuick
import QtQuick.Layouts
import Orilo

// One tool call of the transcript: a card naming the tool and its target with the call's
// status, over an output area that opens while the tool runs or when the user asks.
// The open/closed choice and the entrance live in the message entry's per-row state, since
// list rows come and go as they scroll.
Item {
    id: tool_call

    property ItemRow row: null
    property EntryState message_entry: null

    readonly property int status: row && row.status !== undefined ? row.status : ToolStatus.Pending
    readonly property string tool: row && row.tool ? row.tool : ""
    readonly property string target: row && row.target ? row.target : ""
    readonly property string output: row && row.output ? row.output : ""

    property real reveal: 0
    property int expand_override: -1
    readonly property bool expandable: output !== "" || status === ToolStatus.Running
    readonly property bool expanded: expand_override === -1 ? status === ToolStatus.Running : expand_override === 1 && expandable
    readonly property real card_width: Math.max(width - 38, header.Layout.minimumWidth)
    readonly property real output_text_height: output_view.item ? (output_view.item as ToolOutput).text_height : 0
    readonly property real open_height: Math.min(output_text_height + 28, 240)
    property real output_height: expanded ? open_height : 0
    readonly property string tool_icon: icon_for(tool)
    readonly property alias header: header

    function icon_for(name) {
        switch (name) {
        case "bash":
        case "pwsh":
        case "job_kill":
            return Icons.terminal;
        case "edit":
        case "str_replace_editor":
        case "write":
            return Icons.pencil;
        case "web_fetch":
        case "web_search":
            return Icons.globe;
        case "grep":
        case "glob":
            return Icons.magnifier;
        default:
            return Icons.document;
        }
    }

    function toggle() {
        if (!expandable)
            return;
        expand_override = expanded ? 0 : 1;
        if (message_entry)
            message_entry.set_state("expand_override", expand_override);
    }

    Behavior on output_height  {
        HouseAnimation {
            curve: Theme.ease_out
            duration: Theme.duration
        }
    }

    implicitHeight: 38 + output_height
    height: implicitHeight

    Component.onCompleted: {
        if (message_entry)
            expand_override = message_entry.state("expand_override", -1);
        const plays = message_entry ? message_entry.plays_entrance() : true;
        if (!plays)
            reveal_fade.enabled = false;
        reveal = 1;
        reveal_fade.enabled = true;
    }

    Rectangle {
        id: card

        objectName: "tool_card"
        x: 38
        width: tool_call.card_width
        height: 38 + tool_call.output_height
        opacity: tool_call.reveal
        visible: opacity > 0
        color: Theme.surface
        radius: 10
        border.width: 1
        border.color: tool_call.status === ToolStatus.Running ? Theme.peach : Theme.divider

        Behavior on opacity  {
            id: reveal_fade

            HouseAnimation {
                curve: Theme.linear
                duration: Theme.duration
            }
        }
        Behavior on border.color  {
            ColorAnimation {
                duration: Theme.duration
            }
        }

        RowLayout {
            id: header

            x: 12
            width: parent.width - 22
            height: 38
            spacing: 10

            Icon {
                objectName: "tool_icon"
                Layout.alignment: Qt.AlignVCenter
                icon: tool_call.tool_icon
                size: 16
                color: Theme.text_secondary
            }
            MarkedText {
                id: tool_name

                objectName: "tool_name"
                // A plug-in server's long tool name must leave room for the status.
                readonly property real cap: Math.max(0, tool_call.card_width * 0.4)
                Layout.preferredWidth: Math.min(implicitWidth, cap)
                Layout.maximumWidth: cap
                Layout.minimumWidth: 0
                Layout.fillHeight: true
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                raw: tool_call.tool
                color: Theme.text
                font.family: Theme.font_mono
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            MarkedText {
                objectName: "tool_target"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 0
                Layout.minimumWidth: 0
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                raw: tool_call.target
                color: Theme.text_secondary
                font.family: Theme.font_mono
                font.pixelSize: 12
            }
            Loader {
                objectName: "waiting_slot"
                active: tool_call.status === ToolStatus.Pending
                visible: active
                Layout.fillHeight: true
                sourceComponent: WaitingChip {
                }
            }
            // The marks keep their own size and the row centres them: a loader stretched to
            // the row's height would stretch its mark, and the chevron would turn below the row.
            Loader {
                objectName: "spinner_slot"
                active: tool_call.status === ToolStatus.Running
                visible: active
                Layout.alignment: Qt.AlignVCenter
                sourceComponent: ToolCallSpinner {
                }
            }
            Loader {
                objectName: "done_slot"
                active: tool_call.status === ToolStatus.Done
                visible: active
                Layout.alignment: Qt.AlignVCenter
                sourceComponent: ToolStatusIcon {
                }
            }
            Loader {
                objectName: "failed_slot"
                active: tool_call.status === ToolStatus.Failed
                visible: active
                Layout.alignment: Qt.AlignVCenter
                sourceComponent: ToolFailedIcon {
                }
            }
            Loader {
                objectName: "denied_slot"
                active: tool_call.status === ToolStatus.Denied
                visible: active
                Layout.fillHeight: true
                sourceComponent: DeniedChip {
                }
            }
            Loader {
                objectName: "chevron_slot"
                active: tool_call.expandable
                visible: active
                Layout.alignment: Qt.AlignVCenter
                // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
                // qmllint disable unqualified
                sourceComponent: OutputChevron {
                    expanded: tool_call.expanded
                }
                // qmllint enable unqualified
            }
        }

        MouseArea {
            id: header_area

            objectName: "tool_header_area"
            width: parent.width
            height: 38
            enabled: tool_call.expandable
            cursorShape: tool_call.expandable ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: tool_call.toggle()
            // While there is output to show, the header opens and closes it.
            Accessible.role: Accessible.Button
            Accessible.name: tool_call.target !== "" ? tool_call.tool + " " + tool_call.target : tool_call.tool
            Accessible.ignored: !enabled
            Accessible.onPressAction: tool_call.toggle()
            AccessibleExtra.expandable: tool_call.expandable
            AccessibleExtra.expanded: tool_call.expanded
        }

        Item {
            objectName: "output_area"
            y: 38
            width: parent.width
            height: tool_call.output_height
            clip: true

            Rectangle {
                x: 8
                width: parent.width - 16
                height: Math.max(0, tool_call.output_height - 8)
                radius: 7
                color: Theme.ink

                Loader {
                    id: output_view

                    objectName: "output_view"

                    x: 10
                    y: 8
                    width: parent.width - 20
                    height: Math.max(0, tool_call.output_height - 24)
                    // The text is made only while it can be seen.
                    active: tool_call.expanded || tool_call.output_height > 0
                    // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
                    // qmllint disable unqualified
                    sourceComponent: ToolOutput {
                        output: tool_call.output
                        live: tool_call.status === ToolStatus.Running
                    }
                    // qmllint enable unqualified
                }
            }
        }
    }
}
