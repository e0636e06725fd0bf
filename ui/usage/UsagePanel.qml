import QtQuick
import Orilo

// The plan usage panel. Until it is built it shows its title and message.
Item {
    id: panel

    property bool shown: false
    property bool available: false
    property bool has_tokens: false
    property bool refreshing: false
    property bool paused: false
    property string message: ""
    property string peak_message: ""
    property string updated_text: ""
    property string input_tokens: ""
    property string cached_tokens: ""
    property string output_tokens: ""
    property string total_tokens: ""
    property var rows: null

    signal refresh_usage
    signal open_usage_page

    Column {
        x: 28
        y: 22
        width: panel.width - 56
        spacing: 6

        Text {
            text: qsTr("Your plan usage")
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            text: panel.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: panel.paused ? Theme.danger : Theme.text_secondary
            font.pixelSize: 13
        }
    }
}
