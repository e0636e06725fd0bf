import QtQuick
import QtQuick.Layouts
import Orilo

// The 62 px bar over the pane: title with the edit button, working folder, the card-status
// chip and the round button of the activity panel.
Item {
    id: header

    property PaneFrame conversation_pane: null

    readonly property PaneFrame pane: conversation_pane
    readonly property bool edit_shown: hover_area.hovered || edit_button.hovered || pane.details_open
    readonly property string status_text: pane.column >= 0 && pane.column < pane.status_names.length ? pane.status_names[pane.column] : ""

    readonly property alias edit_button: edit_button
    readonly property alias activity_button: activity_button
    readonly property alias title_text: title_text
    readonly property alias folder_text: folder_text
    readonly property alias chip: chip
    readonly property alias chip_dot: chip_dot
    readonly property alias chip_text: chip_text

    function dot_color(column) {
        if (column === BoardColumn.InProgress)
            return Theme.brand;
        if (column === BoardColumn.InReview)
            return Theme.success;
        if (column === BoardColumn.Done)
            return Theme.text_muted;
        return Theme.text_secondary;
    }

    // The pointer over the header shows the edit button.
    HoverHandler {
        id: hover_area
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 20
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 3

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 22
                spacing: 4

                Text {
                    id: title_text
                    objectName: "title_text"
                    Layout.fillWidth: true
                    // Rounded up: one pixel short of the text would elide a short title.
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: header.pane.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.text
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    Accessible.name: text
                }

                ButtonBase {
                    id: edit_button
                    objectName: "edit_button"
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                    readonly property bool lit: hovered || header.pane.details_open
                    press_scale: 0.85
                    press_curve: Theme.linear
                    drawn: header.edit_shown
                    Accessible.name: qsTr("Edit details")
                    onClicked: header.pane.toggle_details()

                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: edit_button.lit ? Theme.track : Qt.alpha(Theme.track, 0)
                        Behavior on color  {
                            ColorAnimation {
                                duration: Theme.duration_fast
                            }
                        }

                        Icon {
                            x: 4.25
                            y: 4.25
                            size: 13.5
                            icon: Icons.pencil
                            color: edit_button.lit ? Theme.text : Theme.text_muted
                        }
                    }
                }

                Item {
                    Layout.fillWidth: true
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                Icon {
                    Layout.alignment: Qt.AlignVCenter
                    size: 13
                    icon: Icons.folder
                    color: Theme.text_secondary
                }
                Text {
                    id: folder_text
                    objectName: "folder_text"
                    Layout.fillWidth: true
                    text: header.pane.folder
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.text_secondary
                    font.family: Theme.font_mono
                    font.pointSize: Theme.points(11.5)
                    Accessible.name: text
                }
            }
        }

        Rectangle {
            id: chip
            objectName: "status_chip"
            Layout.preferredWidth: chip_text.implicitWidth + 38
            Layout.preferredHeight: 24
            Layout.alignment: Qt.AlignVCenter
            radius: 12
            color: Theme.surface
            border.width: 1
            border.color: Theme.divider

            Rectangle {
                id: chip_dot
                x: 10
                y: 8.5
                width: 7
                height: 7
                radius: 3.5
                color: header.dot_color(header.pane.column)
            }
            Text {
                id: chip_text
                x: 23
                height: 24
                text: header.status_text
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                color: Theme.text_secondary
                font.pointSize: Theme.points(11.5)
                Accessible.name: text
            }
        }

        ButtonBase {
            id: activity_button
            objectName: "activity_button"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            Layout.alignment: Qt.AlignVCenter
            Accessible.name: qsTr("Activity")
            onClicked: header.pane.toggle_activity()

            Rectangle {
                anchors.fill: parent
                radius: 15
                color: header.pane.activity_open ? Theme.accent_soft : activity_button.hovered ? Theme.border : Qt.alpha(Theme.border, 0)
                Behavior on color  {
                    ColorAnimation {
                        duration: Theme.duration_fast
                    }
                }

                Icon {
                    x: 7
                    y: 7
                    size: 16
                    icon: Icons.terminal
                    color: header.pane.activity_open ? Theme.accent : activity_button.hovered ? Theme.text : Theme.text_secondary
                }
            }
        }
    }

    Rectangle {
        y: 61
        width: header.width
        height: 1
        color: Theme.divider
    }
}
