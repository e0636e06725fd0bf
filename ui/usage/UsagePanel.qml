import QtQuick
import Orilo

// The plan usage panel: the title, the client's status message, when the usage was last
// updated with a refresh button, then the peak-hour note, the meters, the month's tokens or
// a notice that no usage came, and a link to the usage page on the web.
Rectangle {
    id: panel

    property bool shown: false
    property bool available: false
    property bool has_tokens: false
    property bool refreshing: false
    property bool paused: false
    property string message: ""
    property string peak_message: ""
    property string updated_text: ""
    property string input_tokens: ""
    property string cached_tokens: ""
    property string output_tokens: ""
    property string total_tokens: ""
    property var rows: null

    signal refresh_usage
    signal open_usage_page

    // The client's note is shown as sent, blanks too.
    readonly property bool note_present: peak_message !== ""

    // Qt 6.4's layouts have no stretch factors: the header's extra width goes one third to
    // the title column and two thirds to the status group, which packs to the right.
    readonly property real status_group_width: 8 + 8 + status_line.implicitWidth + 8 + 32
    readonly property real title_min_width: title.implicitWidth
    readonly property real title_width_wanted: Math.max(title.implicitWidth, status_message.implicitWidth)
    readonly property real column_min_width: Math.max(title_min_width + 12 + status_group_width, link.width) + 64
    readonly property real viewport_width: Math.max(width, column_min_width)
    readonly property real inner_width: viewport_width - 64
    readonly property real header_free: inner_width - 12 - title_width_wanted - status_group_width
    readonly property real status_group_final_width: status_group_width + Math.max(0, header_free) * 2 / 3
    readonly property real title_width: Math.max(title_min_width, inner_width - 12 - status_group_final_width)

    readonly property alias flickable: flickable
    readonly property alias refresh_button: refresh_button
    readonly property alias link: link
    readonly property alias status_dot: status_dot

    color: Theme.background

    // The status dot pulses on the shared clock while the panel is shown.
    ClockUser {
        id: clock_user

        active: panel.shown && !Theme.reduced_motion
    }

    Flickable {
        id: flickable

        objectName: "usage_flickable"
        anchors.fill: parent
        contentWidth: panel.viewport_width
        contentHeight: column.height + 60
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            x: 32
            y: 28
            width: panel.inner_width
            spacing: 18

            Item {
                id: header

                objectName: "usage_header"
                width: parent.width
                height: Math.max(title_column.height, 32)

                Column {
                    id: title_column

                    width: panel.title_width
                    spacing: 6

                    Text {
                        id: title

                        text: qsTr("Your plan usage")
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.pixelSize: 26
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    // The client's words: what acts unseen in them is marked.
                    MarkedText {
                        id: status_message

                        objectName: "status_message"
                        width: parent.width
                        raw: panel.message
                        wrapMode: Text.Wrap
                        line_breaks: true
                        color: panel.paused ? Theme.danger : Theme.text_secondary
                        font.pixelSize: 13
                    }
                }

                Item {
                    id: status_group

                    objectName: "status_group"
                    x: header.width - width
                    width: panel.status_group_width
                    height: header.height

                    Rectangle {
                        id: status_dot

                        objectName: "status_dot"
                        y: (status_group.height - 8) / 2
                        width: 8
                        height: 8
                        radius: 4
                        color: panel.refreshing ? Theme.brand : Theme.success
                        opacity: clock_user.active ? Math.abs(Math.sin(AnimationClock.time / 1600 * Math.PI)) * 0.55 + 0.45 : 1
                    }
                    Text {
                        id: status_line

                        objectName: "status_line"
                        x: 16
                        height: status_group.height
                        text: panel.refreshing ? qsTr("Updating...") : panel.updated_text
                        textFormat: Text.PlainText
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.text_secondary
                        font.family: Theme.font_mono
                        font.pixelSize: 12
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    ButtonBase {
                        id: refresh_button

                        objectName: "refresh_button"
                        x: status_group.width - 32
                        y: (status_group.height - 32) / 2
                        width: 32
                        height: 32
                        Accessible.name: qsTr("Refresh")
                        onClicked: panel.refresh_usage()

                        Rectangle {
                            anchors.fill: parent
                            radius: 16
                            color: refresh_button.hovered ? Theme.border : Qt.alpha(Theme.border, 0)
                            Behavior on color  {
                                ColorAnimation {
                                    duration: Theme.duration_fast
                                }
                            }
                        }
                        Icon {
                            objectName: "refresh_icon"
                            x: 7
                            y: 7
                            size: 18
                            icon: Icons.restore
                            color: refresh_button.hovered ? Theme.text : Theme.text_secondary
                            rotation: panel.refreshing ? 360 : 0
                            Behavior on rotation  {
                                HouseAnimation {
                                    curve: Theme.ease_in_out
                                    duration: Theme.duration_slow
                                }
                            }
                        }
                    }
                }
            }

            // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
            // qmllint disable unqualified
            Loader {
                objectName: "usage_note"
                width: parent.width
                active: panel.note_present
                visible: active
                sourceComponent: UsageNote {
                    message: panel.peak_message
                }
            }
            Loader {
                objectName: "usage_meters"
                width: parent.width
                active: panel.available
                visible: active
                sourceComponent: UsageMeters {
                    rows: panel.rows
                    shown: panel.shown
                }
            }
            Loader {
                objectName: "token_counts"
                width: parent.width
                active: panel.available && panel.has_tokens
                visible: active
                sourceComponent: TokenCounts {
                    shown: panel.shown
                    total_tokens: panel.total_tokens
                    input_tokens: panel.input_tokens
                    cached_tokens: panel.cached_tokens
                    output_tokens: panel.output_tokens
                }
            }
            Loader {
                objectName: "usage_unavailable"
                width: parent.width
                active: !panel.available && !panel.refreshing
                visible: active
                sourceComponent: UsageUnavailable {
                }
            }

            // qmllint enable unqualified
            Item {
                objectName: "link_row"
                width: parent.width
                height: 34

                ButtonBase {
                    id: link

                    objectName: "web_link"
                    width: 16 + 16 + 8 + link_label.implicitWidth + 16
                    height: 34
                    press_scale: 0.96
                    Accessible.name: qsTr("Details on the web")
                    onClicked: panel.open_usage_page()

                    Rectangle {
                        anchors.fill: parent
                        radius: 17
                        color: link.hovered ? Theme.border : Qt.alpha(Theme.border, 0)
                        border.width: 1
                        border.color: link.hovered ? Theme.accent : Theme.border_strong
                        Behavior on color  {
                            ColorAnimation {
                                duration: Theme.duration_fast
                            }
                        }
                        Behavior on border.color  {
                            ColorAnimation {
                                duration: Theme.duration_fast
                            }
                        }
                    }
                    UsageWebLinkIcon {
                        x: 16
                        y: 9
                    }
                    Text {
                        id: link_label

                        x: 40
                        height: 34
                        text: qsTr("Details on the web")
                        textFormat: Text.PlainText
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.text
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }
    }
}
