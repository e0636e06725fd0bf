import QtQuick
import Orilo

// How a permission request ended: a check or a cross and one line naming the tool.
Item {
    id: outcome

    property int status: 0
    property string tool: ""

    readonly property string text: text_for(status)

    function text_for(value) {
        switch (value) {
        case ApprovalState.Allowed:
            return Fill.text(qsTr("Allowed {}"), tool);
        case ApprovalState.AllowedAll:
            return Fill.text(qsTr("Allowed {}, auto mode on for this conversation"), tool);
        case ApprovalState.AutoAllowed:
            return Fill.text(qsTr("Allowed by the mode: {}"), tool);
        case ApprovalState.Denied:
            return Fill.text(qsTr("Denied {}"), tool);
        default:
            return Fill.text(qsTr("Not answered: {}"), tool);
        }
    }

    // Once shown: a hidden item takes no focus, and the slot shows after it has loaded.
    function take_focus() {
        Qt.callLater(() => line.forceActiveFocus(Qt.OtherFocusReason));
    }

    implicitHeight: Math.max(13, line.implicitHeight)
    height: implicitHeight

    Icon {
        objectName: "outcome_icon"
        x: 38
        y: (outcome.height - 13) / 2
        size: 13
        line_width: 2
        icon: outcome.status === ApprovalState.Denied || outcome.status === ApprovalState.Expired ? Icons.cross : Icons.check
        color: outcome.status === ApprovalState.Denied ? Theme.danger : outcome.status === ApprovalState.Expired ? Theme.text_muted : Theme.success
    }
    MarkedText {
        id: line

        objectName: "outcome_text"
        x: 57
        width: Math.max(0, outcome.width - 57)
        height: outcome.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        raw: outcome.text
        color: Theme.text_secondary
        font.family: Theme.font
        font.pixelSize: 12
    }
}
