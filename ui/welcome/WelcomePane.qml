import QtQuick
import Orilo

// Shown while no conversation is selected. Until the welcome pane is built it
// offers the logo, its title and the New conversation button.
Item {
    id: pane

    Column {
        anchors.centerIn: parent
        spacing: 14

        AnimatedLogo {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 280
            size: 64
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: MainWindow.has_projects ? qsTr("Pick a conversation, or start one") : qsTr("Welcome to Orilo")
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: label.implicitWidth + 32
            height: 34
            radius: 17
            color: Theme.accent_button
            Text {
                id: label
                anchors.centerIn: parent
                text: qsTr("New conversation")
                textFormat: Text.PlainText
                color: Theme.white
                font.pixelSize: 13
                font.weight: Font.Medium
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: MainWindow.new_conversation("")
            }
        }
    }
}
