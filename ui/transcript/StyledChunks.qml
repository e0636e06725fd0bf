import QtQuick
import Orilo
import "styled_text.js" as StyledText
import "styled_chunks.js" as StyledChunks

// Running text of an answer as a column of pieces cut where a line starts: each piece is its
// styled text over an invisible plain twin, as high as the taller of the two; assistive
// technology reads the styled text, labelled by the plain one. While the text streams in, only its last piece is laid out again.
Item {
    id: pieces_item

    property string text: ""
    property string styled: ""
    property bool streaming: false
    property color color: Theme.text

    signal open_link(string url)

    height: implicitHeight
    implicitHeight: column.height

    property var piece_state: ({})

    function update() {
        StyledChunks.update(pieces, piece_state, rich.value, plain.value, width, line_start);
    }

    // Where the last line of a piece laid out at this width starts.
    function line_start(styled) {
        if (!cutter)
            cutter = cutter_component.createObject(pieces_item) as TextEdit;
        // Set here: a binding may not have followed a new width yet.
        cutter.width = width;
        cutter.text = styled;
        const at = cutter.positionAt(0, cutter.positionToRectangle(cutter.length).y + 1);
        cutter.text = "";
        return at;
    }

    FrameGate {
        id: plain

        source: pieces_item.text
        live: pieces_item.streaming
        onValueChanged: pieces_item.update()
    }
    FrameGate {
        id: rich

        source: pieces_item.styled
        live: pieces_item.streaming
        onValueChanged: pieces_item.update()
    }

    onWidthChanged: update()
    Component.onCompleted: update()

    ListModel {
        id: pieces
    }

    Column {
        id: column

        width: pieces_item.width

        Repeater {
            model: pieces

            // Qt 6.4's qmllint does not see this file's ids inside a delegate.
            // qmllint disable unqualified
            delegate: Item {
                required property var model
                required property int index

                objectName: "text_piece_" + index
                width: column.width
                height: Math.max(measure.implicitHeight, body.contentHeight)

                Text {
                    id: measure

                    objectName: "measure"
                    width: parent.width
                    opacity: 0
                    text: model.plain
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.font
                    font.pixelSize: 14
                }

                StyledBody {
                    id: body

                    objectName: "body"
                    width: parent.width
                    height: parent.height
                    text: StyledText.with_link_color(model.styled, Theme.accent)
                    color: pieces_item.color
                    Accessible.name: model.plain
                    onOpen_link: url => pieces_item.open_link(url)
                }
                LinkStops {
                    width: parent.width
                    styled: body.text
                    onOpen_link: url => pieces_item.open_link(url)
                }
            }
            // qmllint enable unqualified
        }
    }

    // Lays a piece out to find where its lines start; never shown, and made only for a text
    // long enough to be cut: most of an answer's blocks are not.
    property TextEdit cutter: null
    Component {
        id: cutter_component

        TextEdit {
            visible: false
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            font.family: Theme.font
            font.pixelSize: 14
        }
    }
}
