import QtQuick
import Orilo
import "pane/PaneRows.js" as PaneRows

// The floor under a streamed answer: the least a Qt Quick scene does to show one, without the
// program. In a window of the program's size, one text at the end of the view grows by a
// 100-character piece 50 times a second, with the streaming mark pulsing under it. The text is
// the end of a 200 KB answer, as long as the piece the program lays out again at most (a running
// text is cut into pieces of about 1,500 characters). Its share of a core, the whole process's,
// is what the program's streaming is judged against.
QtObject {
    id: bench_case

    readonly property int piece_chars: 1500
    // The answer's end: the rest of it is never shown.
    property string answer: PaneRows.long_text(200000).slice(-2 * piece_chars)
    property string shown: ""
    property size window_size: Qt.size(1280, 820)
    property Component scene: Component {
        Rectangle {
            width: 1280
            height: 820
            color: Theme.background

            Text {
                id: end_text

                x: 128
                width: 760
                anchors.bottom: mark.top
                anchors.bottomMargin: 8
                text: bench_case.shown
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.font
                font.pixelSize: 14
                color: Theme.text
            }

            StreamingMark {
                id: mark

                x: 128
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24
            }
        }
    }
    property int updates: 250
    property int update_interval: 20

    Component.onCompleted: show()

    function show() {
        let end = answer.substring(answer.length - piece_chars);
        end = end.substring(end.indexOf(" ") + 1);
        shown = end;
    }

    function update(i) {
        answer = (answer + " delta " + i + " of the answer, a hundred characters or so, as a piece of a stream.").slice(-2 * piece_chars);
        show();
    }
}
