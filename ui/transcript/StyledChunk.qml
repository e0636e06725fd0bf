import QtQuick
import Orilo
import "styled_text.js" as StyledText
import "link_ranges.js" as LinkRanges

// One piece of a running text (StyledChunks): its styled text over an invisible plain twin,
// as high as the taller of the two, and its links' stops. Made only when asked; until then
// it is as high as its lines were when the text was cut.
Item {
    id: piece

    required property var model
    required property int index

    property color color: Theme.text
    property bool list: false
    // The last piece is always made: it is the one that grows.
    property bool last: false
    // Near the view, as its text last placed it.
    property bool near: false
    // The focus chain asked for its links.
    property bool wanted: false

    signal open_link(string url)

    readonly property string styled: model.styled
    readonly property string plain: model.plain
    readonly property bool made: model.ready && (near || wanted || last)
    // The height of its lines as the text was cut, until it is made; then the height it had
    // made.
    readonly property real cut_height: model.height
    property real kept_height: cut_height

    objectName: "text_piece_" + index
    height: shown.item ? (shown.item as Item).height : kept_height

    onCut_heightChanged: kept_height = cut_height
    onHeightChanged: {
        if (shown.item)
            kept_height = height;
    }

    Loader {
        id: shown

        width: piece.width
        active: piece.made
        sourceComponent: made_piece
    }

    // Qt 6.4's qmllint does not see this file's ids inside a component.
    // qmllint disable unqualified
    Component {
        id: made_piece

        // As wide as the piece from the start: given its width by the loader only once made,
        // its texts would be laid out first at no width, a word to a line.
        Item {
            width: piece.width
            height: Math.max(measure.implicitHeight, body.contentHeight)

            Text {
                id: measure

                objectName: "measure"
                width: parent.width
                opacity: 0
                text: piece.plain
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.font
                font.pixelSize: 14
            }

            StyledBody {
                id: body

                objectName: "body"
                width: parent.width
                // Never 0: a rich text whose height grows from 0 is laid out again whole, and
                // the piece is 0 high until its texts are laid out.
                height: Math.max(1, parent.height)
                text: StyledText.with_link_color(piece.styled, Theme.accent)
                color: piece.color
                list: piece.list
                // A list is read by its items.
                Accessible.name: piece.list ? "" : piece.plain
                onOpen_link: url => piece.open_link(url)
            }
            // Made only for a piece with links: most have none.
            Loader {
                width: parent.width
                active: LinkRanges.has_links(piece.styled)
                sourceComponent: LinkStops {
                    styled: body.text
                    onOpen_link: url => piece.open_link(url)
                }
            }
        }
    }
    // qmllint enable unqualified
}
