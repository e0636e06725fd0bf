import QtQuick
import Orilo

// The account row at the foot of the sidebar: avatar, account name and plan,
// the link to the site and the sign-out button.
ButtonBase {
    id: account

    readonly property bool signed_in: MainWindow.account_state === AccountState.SignedIn
    readonly property real account_row_scale: face_scale
    readonly property real sign_out_button_width: signed_in ? 24 : 0
    readonly property real sign_out_button_scale: sign_out_button.face_scale
    // The content row: padding 6, spacing 10; avatar 28, the text column,
    // the link icon 14 and the sign-out button.
    readonly property real text_column_x: 6 + 28 + 10
    readonly property real text_column_width: Math.max(0, width - 12 - 28 - 14 - sign_out_button.width - 30)
    readonly property real text_column_height: name.implicitHeight + (plan_line.active && plan_line.item ? (plan_line.item as Item).implicitHeight : 0)

    width: 240
    height: Math.max(28, 24, 14, text_column_height) + 12
    press_scale: 0.98
    press_curve: Theme.linear

    Accessible.name: qsTr("Your Orilo account")
    onClicked: WindowState.account_clicked()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: account.hovered ? Theme.border : Qt.alpha(Theme.border, 0)
        Behavior on color  {
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }
    }

    Rectangle {
        objectName: "avatar"
        x: 6
        y: 6
        width: 28
        height: 28
        radius: 14
        color: Theme.accent_soft

        Text {
            objectName: "avatar_initial"
            anchors.centerIn: parent
            text: MainWindow.account_initial !== "" ? MainWindow.account_initial : "?"
            textFormat: Text.PlainText
            color: Theme.accent
            font.pixelSize: 13
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // The text column centres its lines vertically in the row less 12.
    Item {
        x: account.text_column_x
        y: 6
        width: account.text_column_width
        height: account.height - 12

        Column {
            y: (parent.height - account.text_column_height) / 2
            width: parent.width

            Text {
                id: name
                objectName: "account_name"
                width: parent.width
                text: MainWindow.account_email !== "" ? MainWindow.account_email : qsTr("Not signed in")
                textFormat: Text.PlainText
                color: Theme.text
                font.pointSize: Theme.points(12.5)
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Loader {
                id: plan_line
                width: parent.width
                active: MainWindow.account_plan !== ""
                sourceComponent: AccountPlanLine {
                    objectName: "account_plan_line"
                }
            }
        }
    }

    Item {
        objectName: "account_link_icon"
        x: account.text_column_x + account.text_column_width + 10
        y: 6
        width: 14
        height: 14
        opacity: account.hovered && !sign_out_button.hovered ? 1 : 0
        visible: opacity > 0
        Behavior on opacity  {
            HouseAnimation {
                duration: Theme.duration_fast
            }
        }
        Icon {
            size: 14
            icon: Icons.external_link
            color: Theme.text_secondary
        }
    }

    // Lies on top of the row, so a click on it does not also open the site.
    ButtonBase {
        id: sign_out_button
        objectName: "sign_out_button"
        x: account.width - 6 - width
        y: 6
        width: account.sign_out_button_width
        height: 24
        enabled: account.signed_in
        opacity: account.signed_in ? 1 : 0
        visible: opacity > 0
        press_scale: 0.85
        rest_scale: account.signed_in ? 1 : 0.8
        Behavior on width  {
            HouseAnimation {
                duration: Theme.duration_fast
            }
        }
        Behavior on opacity  {
            HouseAnimation {
                duration: Theme.duration_fast
            }
        }

        Accessible.name: qsTr("Sign out")
        onClicked: WindowState.sign_out_clicked()

        Rectangle {
            anchors.fill: parent
            radius: 6
            color: sign_out_button.hovered ? Theme.track : Qt.alpha(Theme.track, 0)
            Behavior on color  {
                ColorAnimation {
                    duration: Theme.duration_fast
                }
            }
        }
        Icon {
            objectName: "sign_out_icon"
            x: (parent.width - 15) / 2
            y: 4.5
            size: 15
            icon: Icons.sign_out
            color: sign_out_button.hovered ? Theme.danger : Theme.text_secondary
        }
    }
}
