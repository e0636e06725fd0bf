import QtQuick
import Orilo

// The page for choosing a conversation's working folder. Until it is built it
// shows its caption and title and offers the folder dialog.
Item {
    id: page

    property string conversation_title: ""
    property string folder_error: ""
    property var recent_folders: null
    property real appear: 0

    signal choose_folder
    signal set_workdir(string path)

    Component.onCompleted: appear = 1

    Column {
        anchors.centerIn: parent
        spacing: 10

        SectionLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("NEW CONVERSATION")
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Choose a working folder")
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.folder_error !== ""
            text: page.folder_error
            textFormat: Text.PlainText
            color: Theme.danger
            font.pixelSize: 12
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
                text: qsTr("Choose folder...")
                textFormat: Text.PlainText
                color: Theme.white
                font.pixelSize: 13
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: page.choose_folder()
            }
        }
    }
}
