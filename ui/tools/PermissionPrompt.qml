import QtQuick
import QtQuick.Layouts
import Orilo

// A permission request of the agent. While it waits it is a raised card: what the agent
// wants to do, the request's detail and the three answers. Once decided it is one flat line
// saying how it ended.
ApprovalRequest {
    id: prompt

    property ItemRow row: null
    property EntryState message_entry: null

    readonly property int status: row && row.status !== undefined ? row.status : 0
    readonly property string tool: row && row.tool ? row.tool : ""
    readonly property string target: row && row.target ? row.target : ""
    readonly property string detail: row && row.text ? row.text : ""
    readonly property var lines: row ? row.lines : null
    readonly property bool pending: status === ApprovalState.Pending
    readonly property real padding: pending ? 14 : 0
    readonly property ApprovalTitles titles: ApprovalTitles {
    }
    readonly property string title: titles.title_for(tool, target)
    readonly property real card_width: Math.max(width - 38, 2 * padding + 36)
    // Worked out here rather than read from the column, which settles only before the next
    // frame: the row's height must follow a change of state at once.
    readonly property real stack_height: {
        let total = 0;
        let present = 0;
        for (const slot of [header_slot, preview_slot, buttons_slot, outcome_slot]) {
            if (slot.active && slot.item) {
                total += slot.item.height;
                present += 1;
            }
        }
        return total + 10 * Math.max(0, present - 1);
    }
    readonly property real card_height: stack_height + 2 * padding
    property real reveal: 0

    request_id: row && row.request_id ? row.request_id : ""
    spoken: titles.spoken(tool, target)
    onAnswer: (request_id, choice) => {
        const pane = message_entry ? message_entry.conversation_pane : null;
        if (pane)
            pane.answer_permission(request_id, choice);
    }

    implicitHeight: card_height
    height: implicitHeight

    Behavior on reveal  {
        id: entrance

        HouseAnimation {
            curve: Theme.ease_out
            duration: Theme.duration
        }
    }

    Component.onCompleted: {
        entrance.enabled = message_entry ? message_entry.plays_entrance() : true;
        reveal = 1;
        entrance.enabled = true;
    }

    Item {
        id: layer

        objectName: "prompt_card_layer"
        x: 38
        width: prompt.card_width
        height: prompt.card_height
        opacity: prompt.reveal
        visible: opacity > 0
        scale: 0.96 + 0.04 * prompt.reveal

        BoxShadow {
            corner_radius: 12
            offset_y: 6
            blur: prompt.pending ? 18 : 0
            shadow_color: prompt.pending ? Theme.shadow : "transparent"
            card_width: layer.width
            card_height: layer.height
        }

        Rectangle {
            id: card

            objectName: "prompt_card"
            anchors.fill: parent
            radius: 12
            color: prompt.pending ? Theme.surface : "transparent"
            border.width: prompt.pending ? 1 : 0
            border.color: Theme.peach

            Column {
                id: stack

                x: prompt.padding
                y: prompt.padding
                width: prompt.card_width - 2 * prompt.padding
                spacing: 10

                // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
                // qmllint disable unqualified
                Loader {
                    id: header_slot

                    objectName: "header_slot"
                    active: prompt.pending
                    visible: active
                    width: stack.width
                    sourceComponent: PendingShieldIcon {
                        width: stack.width
                        title: prompt.title
                    }
                }
                Loader {
                    id: preview_slot

                    objectName: "preview_slot"
                    active: prompt.pending && prompt.detail !== ""
                    visible: active
                    width: stack.width
                    sourceComponent: ApprovalPreview {
                        width: stack.width
                        lines: prompt.lines
                    }
                }
                Loader {
                    id: buttons_slot

                    objectName: "buttons_slot"
                    active: prompt.pending
                    visible: active
                    width: stack.width
                    sourceComponent: ApprovalButtons {
                        width: stack.width
                        permission_prompt: prompt
                    }
                }
                Loader {
                    id: outcome_slot

                    objectName: "outcome_slot"
                    active: !prompt.pending
                    visible: active
                    width: stack.width
                    onLoaded: {
                        const outcome = outcome_slot.item as ApprovalOutcome;
                        if (outcome && prompt.outcome_takes_focus)
                            outcome.take_focus();
                        prompt.outcome_takes_focus = false;
                    }
                    sourceComponent: ApprovalOutcome {
                        width: stack.width
                        status: prompt.status
                        tool: prompt.tool
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
