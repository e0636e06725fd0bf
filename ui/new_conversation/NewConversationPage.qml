import QtQuick
import QtQuick.Layouts
import Orilo

// The page for giving the selected conversation its working folder: the folder dialog, a typed
// path or a recent folder. It only hands the choice on; the core checks it and reports back
// through folder_error.
Item {
    id: page

    property string conversation_title: ""
    property string folder_error: ""
    property var recent_folders: null
    property real appear: 0

    signal choose_folder
    signal set_workdir(string path)

    readonly property real card_width: Math.min(width - 48, 560)
    readonly property real column_width: card_width - 72
    readonly property bool input_empty: path_field.text === ""
    readonly property bool has_recent: recent_folders !== null && recent_folders !== undefined && recent_folders.count > 0
    readonly property real pulse: Theme.reduced_motion ? 0 : (Math.sin(AnimationClock.time / 9 * Math.PI / 180) + 1) * 0.5
    readonly property alias path_field: path_field
    readonly property alias card_area: card_area

    function focus_path_field() {
        path_field.forceActiveFocus();
    }

    // The card comes in once, when the window is made; reduced motion turned on meanwhile
    // stands it at once.
    Component.onCompleted: entrance.start()
    HouseAnimation {
        id: entrance
        target: page
        property: "appear"
        from: 0
        to: 1
        duration: Theme.duration_slow
    }
    Connections {
        target: Theme
        function onReduced_motionChanged() {
            if (Theme.reduced_motion)
                entrance.complete();
        }
    }

    ClockUser {
        active: page.visible && !Theme.reduced_motion
    }

    // A card taller than the page (a small window, a long note) scrolls instead of being cut.
    Flickable {
        id: scroller
        objectName: "card_scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, card_area.height)
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: interactive

        Item {
            id: card_area
            objectName: "card_area"
            x: 0
            width: page.width
            height: card.height
            y: Math.max(0, (page.height - card.height) / 2)

            Item {
                id: card_wrapper
                x: Math.max(0, (page.width - page.card_width) / 2)
                width: page.card_width
                height: card.height
                opacity: page.appear
                transform: Scale {
                    origin.x: card_wrapper.width / 2
                    origin.y: card_wrapper.height / 2
                    xScale: 0.97 + 0.03 * page.appear
                    yScale: 0.97 + 0.03 * page.appear
                }

                BoxShadow {
                    corner_radius: 20
                    blur: 40
                    offset_y: 18
                    card_width: card_wrapper.width
                    card_height: card_wrapper.height
                }

                Rectangle {
                    id: card
                    objectName: "card"
                    width: page.card_width
                    height: column.implicitHeight + 40 + 36
                    radius: 20
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.divider

                    ColumnLayout {
                        id: column
                        x: 36
                        y: 40
                        width: page.column_width
                        spacing: 14

                        FolderBadge {
                            objectName: "folder_badge"
                            pulse: page.pulse
                            Layout.alignment: Qt.AlignHCenter
                        }
                        SectionLabel {
                            objectName: "caption"
                            text: page.conversation_title !== "" ? page.conversation_title : qsTr("NEW CONVERSATION")
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignHCenter
                            Layout.fillWidth: true
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            text: qsTr("Choose a working folder")
                            textFormat: Text.PlainText
                            color: Theme.text
                            font.family: Theme.font
                            font.pointSize: Theme.points(26)
                            font.weight: Font.Medium
                            font.letterSpacing: -0.9
                            horizontalAlignment: Text.AlignHCenter
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            text: qsTr("Orilo works inside this folder: it reads files, edits them and runs commands there, and asks you first.")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.text_secondary
                            font.family: Theme.font
                            font.pointSize: Theme.points(13.5)
                            horizontalAlignment: Text.AlignHCenter
                            Layout.fillWidth: true
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Item {
                            Layout.fillWidth: true
                            Layout.preferredHeight: 50

                            ButtonBase {
                                id: choose_button
                                objectName: "choose_button"
                                y: 8
                                height: 42
                                width: Math.min(page.column_width, choose_content.implicitWidth + 32)
                                x: Math.max(0, (page.column_width - width) / 2)
                                press_scale: 0.96
                                Accessible.name: qsTr("Choose folder...")
                                onClicked: page.choose_folder()

                                Rectangle {
                                    parent: choose_button.face
                                    anchors.fill: parent
                                    radius: 21
                                    color: choose_button.hovered ? Theme.accent_button_hover : Theme.accent_button
                                    Behavior on color  {
                                        ColorAnimation {
                                            duration: Theme.duration_fast
                                        }
                                    }
                                    RowLayout {
                                        id: choose_content
                                        anchors.centerIn: parent
                                        width: Math.min(implicitWidth, parent.width - 32)
                                        spacing: 8
                                        FolderKindIcon {
                                        }
                                        Text {
                                            text: qsTr("Choose folder...")
                                            textFormat: Text.PlainText
                                            color: Theme.white
                                            font.family: Theme.font
                                            font.pointSize: Theme.points(14)
                                            font.weight: Font.Medium
                                            elide: Text.ElideRight
                                            Layout.fillWidth: true
                                            Layout.preferredWidth: implicitWidth
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: text
                                        }
                                    }
                                }
                            }
                        }
                        // Both cells stand 6 below the row's top, whatever their heights.
                        RowLayout {
                            objectName: "path_row"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 42
                            spacing: 8

                            Rectangle {
                                objectName: "path_box"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 0
                                Layout.preferredHeight: 36
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 6
                                radius: 8
                                color: Theme.surface
                                border.width: 1
                                border.color: path_field.activeFocus ? Theme.brand : Theme.border_strong
                                Behavior on border.color  {
                                    ColorAnimation {
                                        duration: Theme.duration_fast
                                    }
                                }

                                // Never bound and never cleared here: what the user typed stays through
                                // errors, hides and other conversations.
                                TextFieldBase {
                                    id: path_field
                                    objectName: "path_field"
                                    x: 12
                                    width: parent.width - 24
                                    height: 36
                                    font.family: Theme.font_mono
                                    placeholderText: qsTr("or paste a path, then Enter")
                                    Accessible.name: qsTr("Choose a working folder")
                                    placeholderTextColor: Theme.text_muted
                                    onAccepted: page.set_workdir(text)
                                }
                            }
                            ButtonBase {
                                id: use_button
                                objectName: "use_button"
                                Layout.preferredWidth: use_label.implicitWidth + 32
                                Layout.preferredHeight: 34
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 6
                                press_scale: 0.96
                                Accessible.name: qsTr("Use")
                                onClicked: page.set_workdir(path_field.text)

                                Rectangle {
                                    parent: use_button.face
                                    anchors.fill: parent
                                    radius: 17
                                    border.width: 1
                                    color: use_button.hovered ? Theme.border : "transparent"
                                    border.color: use_button.hovered ? Theme.accent : Theme.border_strong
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
                                    Text {
                                        id: use_label
                                        anchors.centerIn: parent
                                        text: qsTr("Use")
                                        textFormat: Text.PlainText
                                        color: Theme.text
                                        font.family: Theme.font
                                        font.pointSize: Theme.points(13)
                                        font.weight: Font.Medium
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                    }
                                }
                            }
                        }
                        // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
                        // qmllint disable unqualified
                        Loader {
                            objectName: "folder_note"
                            active: page.folder_error !== ""
                            visible: active
                            Layout.fillWidth: true
                            sourceComponent: FolderNote {
                                width: page.column_width
                                text: page.folder_error
                            }
                        }
                        Loader {
                            objectName: "recent_folders"
                            active: page.has_recent
                            visible: active
                            Layout.fillWidth: true
                            sourceComponent: RecentFolders {
                                width: page.column_width
                                model: page.recent_folders
                                onPicked: path => page.set_workdir(path)
                            }
                        }
                        // qmllint enable unqualified
                    }
                }
            }
        }
    }
}
