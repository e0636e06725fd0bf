import QtQuick
import Orilo
import "code_chunks.js" as CodeChunks

// A code block of an answer: a dark box, the same in both palettes, with the language above
// the code when there is one. The code is shown as pieces of lines, so that a growing block
// lays out only its last piece again; selecting, with the pointer or the keys, and copying take
// the pieces as one text. Only the pieces near the view are in the window: each frame's drawing
// visits every line of every piece in it, shown or not, and a long block has thousands.
Rectangle {
    id: code_block

    property string code: ""
    property string language: ""
    property bool streaming: false
    // The part of the block the view shows, in its coordinates.
    property real view_top: -1e9
    property real view_bottom: 1e9
    // Pieces this far beyond the view are in the window too, so scrolling finds them drawn.
    readonly property real margin: 600

    readonly property real top_padding: language !== "" ? 8 : 12
    readonly property alias selected_text_value: selection.text

    height: implicitHeight
    implicitHeight: top_padding + (language_label.visible ? language_label.height + 6 : 0) + pieces_column.height + 12
    radius: 8
    color: Theme.ink
    // What it is, with its language: its name, and what each piece of its code says of itself.
    // The label above the code is not read again.
    readonly property string spoken_kind: language !== "" ? Fill.text(qsTr("{} code"), language) : qsTr("Code")
    Accessible.role: Accessible.Section
    Accessible.name: spoken_kind

    FrameGate {
        id: gate

        source: code_block.code
        live: code_block.streaming
        onValueChanged: CodeChunks.update(pieces, code_block.piece_state, value)
    }

    property var piece_state: ({})

    Component.onCompleted: CodeChunks.update(pieces, piece_state, gate.value)

    ListModel {
        id: pieces
    }

    CodeLanguageLabel {
        id: language_label

        objectName: "language_label"
        x: 12
        y: 8
        width: code_block.width - 24
        text: code_block.language
        visible: text !== ""
    }

    Column {
        id: pieces_column

        objectName: "code_pieces"
        x: 12
        y: code_block.top_padding + (language_label.visible ? language_label.height + 6 : 0)
        width: code_block.width - 24

        Repeater {
            id: piece_repeater

            model: pieces

            // Qt 6.4's qmllint does not see this file's ids inside a delegate.
            // qmllint disable unqualified
            delegate: CodeLines {
                required property var model
                required property int index

                width: pieces_column.width
                spoken_kind: code_block.spoken_kind
                index_in_block: index
                text: model.text
                top_in_block: pieces_column.y + y
                view_top: code_block.view_top - code_block.margin
                view_bottom: code_block.view_bottom + code_block.margin
            }
            // qmllint enable unqualified
        }
    }

    // The selection runs from (anchor piece, position) to (focus piece, position).
    QtObject {
        id: selection

        property int anchor_piece: -1
        property int anchor_position: 0
        property int focus_piece: -1
        property int focus_position: 0
        property string text: ""

        function piece(index) {
            const holder = piece_repeater.itemAt(index) as CodeLines;
            return holder ? holder.edit : null;
        }

        // The piece and position under a point of the pieces' column.
        function hit(x, y) {
            const count = piece_repeater.count;
            let index = count - 1;
            for (let i = 0; i < count; ++i) {
                const holder = piece_repeater.itemAt(i) as CodeLines;
                if (holder && y < holder.y + holder.height) {
                    index = i;
                    break;
                }
            }
            const holder = piece_repeater.itemAt(index) as CodeLines;
            return {
                "piece": index,
                "position": holder ? holder.edit.positionAt(x, y - holder.y) : 0
            };
        }

        function apply() {
            let first = anchor_piece, first_position = anchor_position;
            let last = focus_piece, last_position = focus_position;
            if (last < first || (last === first && last_position < first_position)) {
                first = focus_piece;
                first_position = focus_position;
                last = anchor_piece;
                last_position = anchor_position;
            }
            const parts = [];
            for (let i = 0; i < piece_repeater.count; ++i) {
                const item = piece(i);
                if (!item)
                    continue;
                if (first < 0 || i < first || i > last) {
                    if (item.selectionStart !== item.selectionEnd)
                        item.deselect();
                    continue;
                }
                const from = i === first ? first_position : 0;
                const to = i === last ? last_position : item.length;
                item.select(from, to);
                parts.push(item.getText(from, to));
            }
            text = parts.join("\n");
        }

        function clear() {
            anchor_piece = -1;
            focus_piece = -1;
            apply();
        }

        function select_all() {
            anchor_piece = 0;
            anchor_position = 0;
            focus_piece = piece_repeater.count - 1;
            const item = piece(focus_piece);
            focus_position = item ? item.length : 0;
            apply();
        }

        // Moves the selection's focus end as the arrows, Home and End (with Ctrl, to the
        // block's start or end) move a caret, across pieces as across lines; without extend
        // the selection collapses there. False for any other key, or before any click.
        function move_by_key(key, extend, whole) {
            const count = piece_repeater.count;
            let index = Math.min(focus_piece, count - 1);
            let item = piece(index);
            if (index < 0 || !item)
                return false;
            let position = Math.min(focus_position, item.length);
            const rect = item.positionToRectangle(position);
            const middle = rect.y + rect.height / 2;
            if (key === Qt.Key_Left) {
                if (position > 0)
                    position = step(item, position, -1);
                else if (index > 0) {
                    index -= 1;
                    position = piece(index).length;
                }
            } else if (key === Qt.Key_Right) {
                if (position < item.length)
                    position = step(item, position, 1);
                else if (index < count - 1) {
                    index += 1;
                    position = 0;
                }
            } else if (key === Qt.Key_Home) {
                if (whole)
                    index = 0;
                position = whole ? 0 : item.positionAt(0, middle);
            } else if (key === Qt.Key_End) {
                if (whole)
                    index = count - 1;
                position = whole ? piece(index).length : item.positionAt(item.width + 1, middle);
            } else if (key === Qt.Key_Up) {
                if (rect.y > 1)
                    position = item.positionAt(rect.x, rect.y - rect.height / 2);
                else if (index > 0) {
                    index -= 1;
                    const above = piece(index);
                    position = above.positionAt(rect.x, above.height - rect.height / 2);
                } else
                    position = 0;
            } else if (key === Qt.Key_Down) {
                if (rect.y + rect.height < item.height - 1)
                    position = item.positionAt(rect.x, rect.y + rect.height * 1.5);
                else if (index < count - 1) {
                    index += 1;
                    position = piece(index).positionAt(rect.x, rect.height / 2);
                } else
                    position = item.length;
            } else {
                return false;
            }
            focus_piece = index;
            focus_position = position;
            if (!extend) {
                anchor_piece = index;
                anchor_position = position;
            }
            apply();
            return true;
        }

        // One character on from position, a surrogate pair counting as one.
        function step(item, position, direction) {
            const next = position + direction;
            if (next <= 0 || next >= item.length)
                return next;
            const unit = item.getText(next, next + 1).charCodeAt(0);
            return unit >= 0xDC00 && unit <= 0xDFFF ? next + direction : next;
        }

        function copy() {
            if (text === "")
                return;
            clipboard_helper.text = text;
            clipboard_helper.selectAll();
            clipboard_helper.copy();
            clipboard_helper.text = "";
        }
    }

    MouseArea {
        id: selection_area

        objectName: "selection_area"
        anchors.fill: pieces_column
        acceptedButtons: Qt.LeftButton
        cursorShape: Qt.IBeamCursor
        activeFocusOnTab: false
        // A drag selects: the list around does not take it to scroll.
        preventStealing: true

        onPressed: mouse => {
            forceActiveFocus();
            const at = selection.hit(mouse.x, mouse.y);
            if (!(mouse.modifiers & Qt.ShiftModifier) || selection.anchor_piece < 0) {
                selection.anchor_piece = at.piece;
                selection.anchor_position = at.position;
            }
            selection.focus_piece = at.piece;
            selection.focus_position = at.position;
            selection.apply();
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return;
            const at = selection.hit(mouse.x, Math.max(0, mouse.y));
            selection.focus_piece = at.piece;
            selection.focus_position = at.position;
            selection.apply();
        }
        onDoubleClicked: mouse => {
            const at = selection.hit(mouse.x, mouse.y);
            const item = selection.piece(at.piece);
            if (!item)
                return;
            item.cursorPosition = at.position;
            item.selectWord();
            selection.anchor_piece = at.piece;
            selection.anchor_position = item.selectionStart;
            selection.focus_piece = at.piece;
            selection.focus_position = item.selectionEnd;
            selection.apply();
        }
        onActiveFocusChanged: {
            if (!activeFocus)
                selection.clear();
        }
        Keys.onPressed: event => {
            if (event.matches(StandardKey.Copy)) {
                selection.copy();
                event.accepted = true;
            } else if (event.matches(StandardKey.SelectAll)) {
                selection.select_all();
                event.accepted = true;
            } else if (selection.move_by_key(event.key, (event.modifiers & Qt.ShiftModifier) !== 0, (event.modifiers & Qt.ControlModifier) !== 0)) {
                event.accepted = true;
            }
        }
    }

    // Puts a text on the clipboard the way a text input does.
    TextEdit {
        id: clipboard_helper

        visible: false
        textFormat: TextEdit.PlainText
    }
}
