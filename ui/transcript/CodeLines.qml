import QtQuick
import Orilo

// Some lines of a code block, as its column places them. Far from the view the lines leave
// the window, laid out still: they keep their height, their selection and their text, and the
// frames' drawing does not visit them.
Item {
    id: holder

    property int index_in_block: 0
    // What the block is, with its language ("python code").
    property string spoken_kind: ""
    property string text: ""
    // Where the piece stands in its block, and the part of the block near the view.
    property real top_in_block: 0
    property real view_top: -1e9
    property real view_bottom: 1e9
    readonly property bool near: top_in_block + height >= view_top && top_in_block <= view_bottom
    readonly property TextEdit edit: edit

    height: edit.height

    TextEdit {
        id: edit

        objectName: "piece_" + holder.index_in_block
        parent: holder.near ? holder : null
        width: holder.width
        text: holder.text
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: false
        activeFocusOnPress: false
        persistentSelection: true
        wrapMode: TextEdit.Wrap
        font.family: Theme.font_mono
        font.pointSize: Theme.points(12.5)
        color: Theme.paper
        selectionColor: Theme.peach
        selectedTextColor: Theme.selected_text
        // Read by its text: a name would say it twice.
        Accessible.role: Accessible.Paragraph
        Accessible.description: holder.spoken_kind
    }
}
