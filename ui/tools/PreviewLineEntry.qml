import QtQuick
import Orilo

// One line of a permission request's detail: removed lines red, added lines green. A long
// line wraps in full and a long run of blanks shows its count, so every character the user
// approves can be read; what acts unseen is marked.
MarkedText {
    property int kind: 0
    property string line: ""

    height: Math.max(18, implicitHeight)
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.Wrap
    raw: line
    mark_color: Theme.invisible_mark_on_ink
    color: kind === LineKind.Removed ? Theme.diff_removed : kind === LineKind.Added ? Theme.diff_added : Theme.paper
    font.family: Theme.font_mono
    font.pixelSize: 12
}
