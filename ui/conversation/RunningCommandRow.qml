import QtQuick
import QtQuick.Layouts
import Orilo

// One running command: a spinner, its label and a Stop pill that asks the agent to kill it.
// The row stays until the list is rebuilt without the command.
Rectangle {
    id: command_row

    property PaneFrame conversation_pane: null
    property string row_id: ""
    property string row_label: ""

    readonly property alias stop_pill: stop_pill
    readonly property alias label_text: label_text

    function stop_clicked() {
        const job_id = row_id;
        conversation_pane.kill_job(job_id);
    }

    height: 36
    radius: 8
    color: row_hover.hovered ? Theme.border : Qt.alpha(Theme.border, 0)
    Behavior on color  {
        ColorAnimation {
            duration: Theme.duration_fast
        }
    }

    HoverHandler {
        id: row_hover
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 6
        spacing: 10

        Spinner {
            Layout.alignment: Qt.AlignVCenter
        }
        MarkedText {
            id: label_text
            objectName: "label_text"
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            raw: command_row.row_label !== "" ? command_row.row_label : command_row.row_id
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.text
            font.family: Theme.font_mono
            font.pixelSize: 12
        }
        ButtonBase {
            id: stop_pill
            objectName: "stop_pill"
            Layout.preferredWidth: stop_text.implicitWidth + 34
            Layout.preferredHeight: 26
            Layout.alignment: Qt.AlignVCenter
            press_scale: 0.92
            press_curve: Theme.linear
            Accessible.name: stop_text.text
            onClicked: command_row.stop_clicked()

            Rectangle {
                anchors.fill: parent
                radius: 13
                color: stop_pill.hovered ? Theme.danger : Theme.track
                Behavior on color  {
                    ColorAnimation {
                        duration: Theme.duration_fast
                    }
                }

                Icon {
                    x: 10
                    y: 7.5
                    size: 11
                    icon: Icons.stop
                    color: stop_pill.hovered ? Theme.white : Theme.danger
                }
                Text {
                    id: stop_text
                    x: 26
                    height: 26
                    text: qsTr("Stop")
                    textFormat: Text.PlainText
                    verticalAlignment: Text.AlignVCenter
                    color: stop_pill.hovered ? Theme.white : Theme.danger
                    font.pointSize: Theme.points(11.5)
                    font.weight: Font.Medium
                }
            }
        }
    }
}
