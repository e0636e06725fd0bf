import QtQuick
import "pane/PaneRows.js" as PaneRows

// The floor under a streamed answer: a bare Qt Quick scene doing the answer's work without the
// program, a 200 KB text of styled paragraphs growing by 100 characters 50 times a second at
// its end, the view kept there. Its share of a core sets what the program's streaming costs
// against the stack's own.
QtObject {
    id: bench_case

    property var paragraphs: ListModel {
    }
    property string last: ""
    property size window_size: Qt.size(1016, 764)
    property Component scene: Component {
        Flickable {
            id: view

            width: 1016
            height: 764
            clip: true
            contentWidth: width
            contentHeight: column.height + 48
            onContentHeightChanged: contentY = Math.max(0, contentHeight - height)

            Column {
                id: column

                x: 128
                y: 24
                width: 760
                spacing: 10

                Repeater {
                    model: bench_case.paragraphs

                    delegate: Text {
                        required property string styled

                        width: column.width
                        text: styled
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                    }
                }
            }
        }
    }
    property int updates: 250
    property int update_interval: 20

    function styled(text) {
        return "<p style=\"margin:0;white-space:pre-wrap\">" + PaneRows.escaped(text) + "</p>";
    }

    Component.onCompleted: {
        const parts = PaneRows.long_text(200000).split("\n\n");
        for (let i = 0; i < parts.length; ++i)
            paragraphs.append({
                    "styled": styled(parts[i])
                });
        last = parts[parts.length - 1];
    }

    function update(i) {
        last += " delta " + i + " of the answer, a hundred characters or so, as a piece of a stream.";
        paragraphs.setProperty(paragraphs.count - 1, "styled", styled(last));
    }
}
