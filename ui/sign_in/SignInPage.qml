import QtQuick
import Orilo

// The sign-in page of the topmost layer. Until it is built it shows the
// caption, title and explanation of each account state and one button.
Item {
    id: page

    property int account_state: AccountState.Checking
    property string note: ""
    property string sign_in_address: ""

    signal sign_in
    signal cancel_sign_in
    signal retry_checks
    signal open_link(string address)

    readonly property string title: account_state === AccountState.AccountProblem ? qsTr("orilo code is needed") : account_state === AccountState.WaitingForBrowser ? qsTr("Finish in your browser") : account_state === AccountState.Checking ? qsTr("Opening Orilo...") : qsTr("Sign in to Orilo")
    readonly property string explanation: account_state === AccountState.AccountProblem ? qsTr("The desktop app runs Orilo through orilo code, the terminal client. Install it, or set its path in Settings.") : account_state === AccountState.WaitingForBrowser ? qsTr("Authorize this computer on the Orilo page that just opened. This window continues by itself.") : account_state === AccountState.Checking ? qsTr("Checking the session of this computer.") : qsTr("One sign in for the desktop and the terminal: it is the same session as `orilo login`.")
    readonly property string action: account_state === AccountState.SignedOut || account_state === AccountState.SignedIn ? qsTr("Sign in with Orilo") : account_state === AccountState.WaitingForBrowser ? qsTr("Cancel") : account_state === AccountState.AccountProblem ? qsTr("Check again") : ""

    function act() {
        if (account_state === AccountState.WaitingForBrowser)
            cancel_sign_in();
        else if (account_state === AccountState.AccountProblem)
            retry_checks();
        else
            sign_in();
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(420, page.width - 48)
        spacing: 12

        AnimatedLogo {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 280
            size: 64
        }
        SectionLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ORILO DOZODUV"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "sign_in_title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.title
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 22
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.explanation
            textFormat: Text.PlainText
            color: Theme.text_secondary
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: page.note !== ""
            text: page.note
            textFormat: Text.PlainText
            color: Theme.danger
            font.pixelSize: 12
        }
        Rectangle {
            objectName: "sign_in_action"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.action !== ""
            width: action_label.implicitWidth + 36
            height: 36
            radius: 18
            color: Theme.accent_button
            Text {
                id: action_label
                anchors.centerIn: parent
                text: page.action
                textFormat: Text.PlainText
                color: Theme.white
                font.pixelSize: 13
                font.weight: Font.Medium
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: page.act()
            }
        }
    }
}
