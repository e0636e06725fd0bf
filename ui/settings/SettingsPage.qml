import QtQuick
import QtQuick.Templates as T
import Orilo

// The settings page: a popup inside the main window, 14 px from its right edge under the
// header. It takes the focus when it opens, so Escape closes it; a press outside closes it
// too, and a closed page is destroyed. In a short window it is held inside the window and
// its content scrolls.
T.Popup {
    id: popup

    // The page's full height, and the room the window leaves it under the header.
    readonly property real content_height: column.implicitHeight + 32
    readonly property real room: parent ? parent.height - y - 14 : content_height
    readonly property alias flickable: flickable
    readonly property alias path_field: path_field

    x: parent ? parent.width - 344 : 0
    y: 52
    width: 330
    height: Math.max(0, Math.min(content_height, room))
    padding: 0
    focus: true
    modal: false
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onClosed: destroy()

    // The page is no dialog to assistive technology: only its texts and controls are.
    Binding {
        target: popup.contentItem ? popup.contentItem.parent : null
        property: "Accessible.ignored"
        value: true
    }

    background: Item {
        BoxShadow {
            corner_radius: 14
            blur: 30
            offset_y: 12
            card_width: popup.width
            card_height: popup.height
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Theme.surface
            border.width: 1
            border.color: Theme.border_strong
        }
    }

    Flickable {
        id: flickable

        objectName: "settings_flickable"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: popup.content_height
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        T.ScrollIndicator.vertical: T.ScrollIndicator {
            id: indicator

            objectName: "scroll_indicator"
            x: flickable.width - width - 3
            y: 14
            implicitWidth: 3
            height: flickable.height - 28
            padding: 0
            visible: flickable.interactive
            contentItem: Rectangle {
                radius: 1.5
                color: Theme.text_muted
                opacity: 0.6
            }
        }

        Column {
            id: column

            x: 16
            y: 16
            width: 298
            spacing: 12

            SectionLabel {
                width: parent.width
                text: qsTr("SETTINGS")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Column {
                objectName: "language_section"
                width: parent.width
                spacing: 6

                Item {
                    width: parent.width
                    height: Math.max(30, language_button.height)

                    Text {
                        width: parent.width - language_button.width - 10
                        height: parent.height
                        text: qsTr("Language")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        color: Theme.text
                        font.pixelSize: 13
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    ButtonBase {
                        id: language_button

                        objectName: "language_button"
                        x: parent.width - width
                        width: 10 + language_label.implicitWidth + 6 + 13 + 8
                        height: 30
                        press_scale: 1
                        Accessible.name: qsTr("Language")
                        // The bridge carries no value of a button: the description says it, too.
                        Accessible.description: MainWindow.language_name
                        AccessibleExtra.value: MainWindow.language_name
                        AccessibleExtra.expandable: true
                        AccessibleExtra.expanded: WindowState.language_menu_open
                        onClicked: WindowState.language_menu_open = !WindowState.language_menu_open

                        Rectangle {
                            anchors.fill: parent
                            radius: 8
                            color: language_button.hovered || WindowState.language_menu_open ? Theme.border : Theme.track
                            Behavior on color  {
                                ColorAnimation {
                                    duration: Theme.duration_fast
                                }
                            }
                        }
                        Text {
                            id: language_label

                            x: 10
                            height: 30
                            text: MainWindow.language_name
                            textFormat: Text.PlainText
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.text
                            font.pointSize: Theme.points(12.5)
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Icon {
                            objectName: "language_chevron"
                            x: language_button.width - 8 - 13
                            y: 8.5
                            size: 13
                            icon: Icons.chevron_down
                            color: Theme.text_secondary
                            rotation: WindowState.language_menu_open ? 180 : 0
                            Behavior on rotation  {
                                NumberAnimation {
                                    duration: Theme.duration_fast
                                }
                            }
                        }
                    }
                }
                Loader {
                    id: language_menu

                    objectName: "language_menu"
                    active: WindowState.language_menu_open
                    visible: active
                    // Opened from the keyboard, the list takes the focus; a language chosen from
                    // the keyboard gives it back to the button.
                    // qmllint disable unqualified
                    sourceComponent: LanguageMenu {
                        focus_home: language_button
                    }
                    // qmllint enable unqualified
                    onLoaded: {
                        const menu = language_menu.item as LanguageMenu;
                        if (menu && language_button.activeFocus)
                            menu.focus_first();
                    }
                }
            }

            Item {
                objectName: "reduce_motion_row"
                width: parent.width
                height: Math.max(motion_texts.implicitHeight, 20)

                Column {
                    id: motion_texts

                    width: parent.width - 36 - 10

                    Text {
                        width: parent.width
                        text: qsTr("Reduce motion")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.text
                        font.pixelSize: 13
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        width: parent.width
                        text: qsTr("Turns the animations off.")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.text_secondary
                        font.pointSize: Theme.points(11.5)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                SettingsSwitch {
                    objectName: "reduce_motion_switch"
                    x: parent.width - width
                    y: (parent.height - height) / 2
                    checked: Theme.reduced_motion
                    label: qsTr("Reduce motion")
                    onToggled: value => MainWindow.set_reduced_motion(value)
                }
            }

            Item {
                objectName: "terminal_command_row"
                width: parent.width
                height: Math.max(terminal_texts.implicitHeight, 20)

                Column {
                    id: terminal_texts

                    width: parent.width - 36 - 10

                    Text {
                        width: parent.width
                        text: qsTr("Keep the terminal `orilo` command up to date")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.text
                        font.pixelSize: 13
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        width: parent.width
                        text: qsTr("Installs the orilo code that comes with the app, never over a newer one.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.text_secondary
                        font.pointSize: Theme.points(11.5)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                SettingsSwitch {
                    objectName: "terminal_command_switch"
                    x: parent.width - width
                    y: (parent.height - height) / 2
                    checked: MainWindow.keep_terminal_command
                    label: qsTr("Keep the terminal `orilo` command up to date")
                    onToggled: value => MainWindow.set_keep_terminal_command(value)
                }
            }

            Column {
                objectName: "path_section"
                width: parent.width
                spacing: 6

                Text {
                    width: parent.width
                    text: qsTr("orilo code binary")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.text
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                PathField {
                    id: path_field

                    objectName: "path_field"
                    width: parent.width
                    placeholder_text: qsTr("Empty: found on its own")
                    label: qsTr("orilo code binary")
                    // Copied in once: a later change of the setting never replaces what is typed.
                    Component.onCompleted: text = MainWindow.orilo_binary_setting
                    onAccepted: value => MainWindow.set_orilo_binary(value)
                }
                Loader {
                    objectName: "status_block"
                    width: parent.width
                    active: MainWindow.orilo_binary_label !== ""
                    visible: active
                    sourceComponent: SettingsStatusBlock {
                    }
                }
                Text {
                    objectName: "path_hint"
                    width: parent.width
                    text: MainWindow.orilo_binary_path !== "" ? MainWindow.orilo_binary_path : qsTr("Enter to save. Empty: the bundled one, then PATH and the install folders.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.text_secondary
                    font.family: Theme.font_mono
                    font.pixelSize: 11
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.divider
            }

            Column {
                objectName: "account_section"
                width: parent.width

                Text {
                    objectName: "account_line"
                    width: Math.min(implicitWidth, parent.width)
                    text: MainWindow.account_email !== "" ? MainWindow.account_email : qsTr("Not signed in")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.text
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Loader {
                    objectName: "account_note_loader"
                    width: parent.width
                    active: MainWindow.account_message !== ""
                    visible: active
                    sourceComponent: SettingsNote {
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.divider
            }

            SectionLabel {
                width: parent.width
                text: qsTr("ABOUT")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            // The page ends with this row: the toolkit has no about element of its own here.
            Item {
                objectName: "about_row"
                width: parent.width
                height: Math.max(22, about_texts.implicitHeight)

                Logo {
                    y: (parent.height - 22) / 2
                    size: 22
                }
                Column {
                    id: about_texts

                    x: 32
                    width: parent.width - 32

                    Text {
                        objectName: "about_line"
                        width: parent.width
                        text: "Orilo Dozoduv " + MainWindow.version
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.text
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        width: parent.width
                        text: qsTr("Runs the agent through orilo code (orilo acp).")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.text_secondary
                        font.pointSize: Theme.points(11.5)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }
    }
}
