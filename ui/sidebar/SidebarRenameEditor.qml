import QtQuick
import Orilo

// The inline rename editor over a row's title. Enter commits, Escape cancels,
// and losing the focus or a press anywhere outside the editor commits. What was
// typed is kept in WindowState, so a row scrolled away and back keeps it.
FocusScope {
    id: editor

    // The row being renamed, and whether it still is.
    property ConversationRow row: null
    property bool renaming: false
    readonly property alias input: input

    signal commit_rename(string text)
    signal cancel_rename

    // Set once the editor is going away with its row, so the focus it loses
    // then is no commit.
    property bool released: false

    function begin() {
        const resumed = WindowState.rename_text_id === row.id;
        input.text = resumed ? WindowState.rename_text : row.title;
        WindowState.rename_text_id = row.id;
        WindowState.rename_text = input.text;
        input.forceActiveFocus();
        if (resumed)
            input.cursorPosition = input.text.length;
        else
            input.select(0, input.text.length);
        outside_watcher.createObject(editor.Window.contentItem, {
                "editor": editor
            });
    }

    function commit() {
        if (!released && renaming)
            commit_rename(input.text);
    }

    // A press anywhere in the window outside the input commits: a press on a
    // MouseArea elsewhere does not take the focus away from the input.
    function pressed_at(scene_point) {
        const local = input.mapFromItem(null, scene_point.x, scene_point.y);
        if (local.x < 0 || local.y < 0 || local.x > input.width || local.y > input.height)
            commit();
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.text === "\u001b") {
            event.accepted = true;
            editor.cancel_rename();
        }
    }

    Component.onCompleted: begin()
    Component.onDestruction: released = true

    Rectangle {
        objectName: "rename_frame"
        y: (editor.height - 26) / 2
        width: editor.width
        height: 26
        radius: 6
        color: Theme.surface
        border.width: 1
        border.color: Theme.brand

        TextFieldBase {
            id: input
            objectName: "rename_input"
            x: 7
            width: Math.max(0, parent.width - 14)
            height: 26
            clip: true
            readonly property bool header: !!editor.row && editor.row.kind === ConversationKind.ProjectHeader
            font: Qt.font({
                    "family": Theme.font,
                    "pointSize": header ? Theme.points(13.5) : Theme.points(13),
                    "weight": header ? Font.DemiBold : Font.Normal
                })
            onTextEdited: WindowState.rename_text = text
            onAccepted: editor.commit()
            onActiveFocusChanged: if (!activeFocus)
                focus_check.restart()
        }
    }

    // Checked once the event that took the focus is over: a row the list lets go
    // while scrolling takes the focus with it, and that is no commit. The timer
    // goes with the editor.
    Timer {
        id: focus_check
        interval: 0
        onTriggered: if (!input.activeFocus && editor.visible && editor.Window.window)
            editor.commit()
    }

    Component {
        id: outside_watcher
        Item {
            id: watcher
            property SidebarRenameEditor editor: null
            anchors.fill: parent
            z: 1000000
            Connections {
                target: watcher.editor
                function onReleasedChanged() {
                    watcher.destroy();
                }
            }
            PointHandler {
                acceptedButtons: Qt.AllButtons
                onActiveChanged: if (active && watcher.editor)
                    watcher.editor.pressed_at(point.scenePosition)
            }
        }
    }
}
