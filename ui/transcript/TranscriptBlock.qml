import QtQuick
import Orilo

// A message the user sent: a bubble at the right of the reading column, with its time under
// it. It fades in and grows out of its bottom-right corner when it first appears. A long
// message is shown in pieces, made near the list's view: laid out whole, a long line holds
// the window.
Item {
    id: block

    property ItemRow row: null
    property EntryState message_entry: null
    // The entrance: 0 when created, 1 right after; it plays once per row.
    property real appear: 0
    property bool entrance: false
    // The part of the block the list's view shows, in the block's coordinates.
    property real view_top: -1e9
    property real view_bottom: 1e9

    readonly property string message: row ? row.text : ""
    readonly property string time: row ? row.time : ""
    readonly property bool pieced: message.length > 2000
    readonly property real bubble_width: Math.max(28, Math.min((pieced ? width : message_text.implicitWidth) + 28, width - 80, 560))
    readonly property real bubble_x: Math.max(width - bubble_width, 80)

    height: implicitHeight
    implicitHeight: column.implicitHeight
    opacity: appear
    visible: opacity > 0

    transform: Scale {
        origin.x: block.width
        origin.y: block.height
        xScale: 0.94 + 0.06 * block.appear
        yScale: 0.94 + 0.06 * block.appear
    }

    Behavior on appear  {
        enabled: block.entrance && Theme.duration_slow > 0

        HouseAnimation {
            duration: Theme.duration_slow
        }
    }

    Component.onCompleted: {
        entrance = Theme.duration_slow > 0 && (!message_entry || message_entry.plays_entrance());
        if (!entrance)
            appear = 1;
    }

    // Starts the entrance once the block is complete; it goes with the block, so a block
    // dropped at once starts nothing.
    Timer {
        interval: 0
        running: block.entrance
        onTriggered: block.appear = 1
    }

    Column {
        id: column

        width: block.width
        spacing: 4

        Item {
            width: block.width
            height: bubble.height

            Rectangle {
                id: bubble

                objectName: "bubble"
                x: block.bubble_x
                width: block.bubble_width
                height: (block.pieced ? message_pieces.height : message_text.height) + 18
                radius: 16
                color: Theme.surface_strong

                Behavior on color  {
                    ColorAnimation {
                        duration: Theme.duration
                    }
                }

                TextEdit {
                    id: message_text

                    objectName: "message_text"
                    x: 14
                    y: 9
                    width: block.bubble_width - 28
                    visible: !block.pieced
                    // From the message alone, never a long one (see ActivityEntry's unpieced_text).
                    text: block.message.length > 2000 ? "" : block.message
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    selectByKeyboard: true
                    wrapMode: TextEdit.Wrap
                    font.family: Theme.font
                    font.pixelSize: 14
                    color: Theme.text_on_strong
                    selectionColor: Theme.peach
                    selectedTextColor: Theme.selected_text
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Loader {
                    id: message_pieces

                    x: 14
                    y: 9
                    width: block.bubble_width - 28
                    active: block.pieced
                    visible: active
                    // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
                    // qmllint disable unqualified
                    sourceComponent: SegmentedText {
                        objectName: "message_pieces"
                        width: message_pieces.width
                        content: block.message
                        color: Theme.text_on_strong
                        font_pixels: 14
                        view_top: block.view_top - message_pieces.y
                        view_bottom: block.view_bottom - message_pieces.y
                    }
                    // qmllint enable unqualified
                }
            }
        }
        TranscriptBlockExtra {
            objectName: "time"
            width: block.width
            text: block.time
            visible: text !== ""
        }
    }
}
