import QtQuick
import QtQuick.Layouts
import Orilo

// The title and description form of a conversation, shared by the pane's details popover
// and the board's cards. Its inputs are never bound: open() copies the texts in, so a
// refresh never replaces what the user is typing. Enter saves (Ctrl+Enter in the
// description), Escape cancels; a title of blanks cannot be saved.
FocusScope {
    id: editor

    property string title: ""
    property string description: ""
    property real title_size: 13
    property real description_size: 12

    readonly property bool title_empty: title_input.length === 0
    readonly property bool description_empty: description_input.length === 0
    readonly property bool can_save: title_input.text.trim() !== ""
    readonly property alias title_input: title_input
    readonly property alias description_input: description_input
    readonly property alias save_button: save_button
    readonly property alias cancel_button: cancel_button

    signal saved(string title, string description)
    signal cancelled
    // Both texts whenever either changes, for a user that keeps the typing elsewhere.
    signal edited(string title, string description)

    function open() {
        title_input.text = title;
        description_input.text = description;
        title_input.forceActiveFocus();
        title_input.select(0, title_input.length);
    }
    // Opens on texts typed earlier, with the cursor after them, so typing goes on.
    function resume(title_text, description_text) {
        title_input.text = title_text;
        description_input.text = description_text;
        title_input.forceActiveFocus();
        title_input.cursorPosition = title_input.length;
    }
    function report_edit() {
        edited(title_input.text, description_input.text);
    }
    function save() {
        if (!can_save)
            return;
        const title_text = title_input.text;
        const description_text = description_input.text;
        saved(title_text, description_text);
    }
    function handle_key(event) {
        if (event.key === Qt.Key_Escape) {
            event.accepted = true;
            cancelled();
            return;
        }
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return;
        const command = (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0;
        if (command || title_input.activeFocus) {
            event.accepted = true;
            save();
        }
    }

    implicitHeight: 110
    Keys.onPressed: event => handle_key(event)

    // Takes the focus when the editor is clicked outside its inputs and buttons.
    MouseArea {
        anchors.fill: parent
        onPressed: editor.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Rectangle {
            objectName: "title_box"
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            radius: 8
            color: Theme.background
            border.width: 1
            border.color: title_input.activeFocus ? Theme.brand : Theme.divider
            Behavior on border.color  {
                ColorAnimation {
                    duration: Theme.duration_fast
                }
            }

            Text {
                x: 10
                width: parent.width - 20
                height: 32
                visible: editor.title_empty
                text: qsTr("Title")
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.text_muted
                font.pointSize: Theme.points(editor.title_size)
            }
            TextFieldBase {
                id: title_input
                objectName: "title_input"
                x: 10
                width: parent.width - 20
                height: 32
                clip: true
                font.pixelSize: editor.title_size
                font.weight: Font.Medium
                Keys.onPressed: event => editor.handle_key(event)
                onTextChanged: editor.report_edit()
                Accessible.name: qsTr("Title")
            }
        }

        Rectangle {
            id: description_box
            objectName: "description_box"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 40
            radius: 8
            color: Theme.background
            border.width: 1
            border.color: description_input.activeFocus ? Theme.brand : Theme.divider
            Behavior on border.color  {
                ColorAnimation {
                    duration: Theme.duration_fast
                }
            }

            Text {
                x: 10
                y: 8
                width: parent.width - 20
                visible: editor.description_empty
                text: qsTr("Description (optional), the first message of the conversation")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.text_muted
                font.pointSize: Theme.points(editor.description_size)
            }
            Flickable {
                id: description_scroll
                x: 10
                y: 7
                width: parent.width - 20
                height: Math.max(0, description_box.height - 14)
                clip: true
                contentWidth: width
                contentHeight: Math.max(height, description_input.contentHeight)
                boundsBehavior: Flickable.StopAtBounds

                TextEdit {
                    id: description_input
                    objectName: "description_input"
                    width: description_scroll.width
                    height: description_scroll.contentHeight
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    color: Theme.text
                    selectionColor: Theme.peach
                    selectedTextColor: Theme.selected_text
                    selectByMouse: true
                    // A plain TextEdit is left out of the Tab chain; the description is the
                    // title's next input.
                    activeFocusOnTab: true
                    font.pointSize: Theme.points(editor.description_size)
                    Keys.onPressed: event => editor.handle_key(event)
                    onTextChanged: editor.report_edit()
                    Accessible.name: qsTr("Description")
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 22
            spacing: 6

            Text {
                Layout.fillWidth: true
                Layout.preferredHeight: 22
                text: qsTr("Enter to save, Esc to cancel")
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.text_muted
                font.pointSize: Theme.points(10.5)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            DetailsEditorButton {
                id: save_button
                objectName: "save_button"
                label: qsTr("Save")
                fill: Theme.success
                icon_path: Icons.check
                icon_size: 13
                icon_offset: 4.5
                enabled: editor.can_save
                opacity: editor.can_save ? 1 : 0.4
                Behavior on opacity  {
                    NumberAnimation {
                        duration: Theme.duration_fast
                    }
                }
                onClicked: editor.save()
            }
            DetailsEditorButton {
                id: cancel_button
                objectName: "cancel_button"
                label: qsTr("Cancel")
                fill: Theme.brand
                icon_path: Icons.cross
                icon_size: 12
                icon_offset: 5
                onClicked: editor.cancelled()
            }
        }
    }
}
