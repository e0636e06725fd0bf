import QtQuick
import Orilo

// One line of a permission request's detail: removed lines red, added lines green. A long
// line wraps, so every character the user approves can be read; a line past 1,000
// characters is cut first and ends with an ellipsis.
Text {
    property int kind: 0
    property string line: ""

    readonly property int cut_at: 1000

    function shown(value) {
        if (value.length <= cut_at)
            return value;
        let end = cut_at;
        const unit = value.charCodeAt(end - 1);
        if (unit >= 0xD800 && unit <= 0xDBFF)
            end -= 1;
        return value.substring(0, end) + "\u2026";
    }

    height: Math.max(18, implicitHeight)
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.Wrap
    text: shown(line)
    textFormat: Text.PlainText
    color: kind === 1 ? "#ff8a6b" : kind === 2 ? "#10e68d" : Theme.paper
    font.family: Theme.font_mono
    font.pixelSize: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
