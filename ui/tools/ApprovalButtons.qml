import QtQuick
import QtQuick.Layouts
import Orilo

// Allow, Allow all and Deny, then the note on Allow all. The note is what gives way in a
// narrow row, so the buttons stay inside the card.
RowLayout {
    id: buttons

    property ApprovalRequest permission_prompt: null

    function choose(choice) {
        const prompt = permission_prompt;
        if (!prompt)
            return;
        const request_id = prompt.request_id;
        prompt.outcome_takes_focus = WindowState.holds_focus(buttons, buttons.Window.activeFocusItem);
        prompt.answer(request_id, choice);
    }

    readonly property string spoken: permission_prompt ? permission_prompt.spoken : ""

    height: 34
    spacing: 8

    ApprovalButton {
        objectName: "allow_button"
        label: qsTr("Allow")
        with_icon: true
        fill: Theme.accent_button
        fill_hover: Theme.accent_button_hover
        label_color: Theme.white
        Accessible.description: buttons.spoken
        onClicked: buttons.choose(PermissionChoice.Allow)
    }
    ApprovalButton {
        objectName: "allow_all_button"
        label: qsTr("Allow all")
        fill: "transparent"
        fill_hover: Theme.border
        line_width: 1
        line: Theme.border_strong
        line_hover: Theme.accent
        label_color: Theme.text
        Accessible.description: buttons.spoken + "\n" + note.text
        onClicked: buttons.choose(PermissionChoice.AllowAll)
    }
    ApprovalButton {
        objectName: "deny_button"
        label: qsTr("Deny")
        fill: "transparent"
        fill_hover: Theme.border
        label_color: Theme.text_secondary
        Accessible.description: buttons.spoken
        onClicked: buttons.choose(PermissionChoice.Deny)
    }
    Text {
        id: note

        objectName: "approval_note"
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        Layout.minimumWidth: 0
        Layout.leftMargin: 8
        Layout.preferredHeight: 34
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: qsTr("Allow all switches this conversation to auto.")
        textFormat: Text.PlainText
        color: Theme.text_muted
        font.family: Theme.font
        font.pixelSize: 11
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
