import QtQuick
import Orilo

// The selected conversation: header, message list and composer. Until it is
// built it shows the conversation's title and folder over an empty message
// list that the window's scrolling functions reach.
Item {
    id: pane

    property string title: ""
    property string description: ""
    property int column: 0
    property int mode: 0
    property bool running: false
    property string folder: ""
    property bool signed_in: false
    property var items: null
    property var running_commands: null
    property bool follow_end: true
    property bool activity_follow_end: true
    property bool activity_open: false
    property bool details_open: false
    property bool running_panel_open: false
    property string composer_text: ""

    readonly property alias message_list: message_list

    signal send_message(string text)
    signal stop
    signal set_mode(int mode)
    signal save_details(string title, string description)
    signal answer_permission(string call_id, int choice)
    signal copy_text(string text)
    signal open_link(string url)
    signal kill_job(string job_id)

    function scroll_to_bottom() {
        Scrolling.scroll_message_list_to_end(message_list);
    }
    function focus_composer() {
    }
    function set_composer_text(text) {
        if (composer_text !== text)
            composer_text = text;
    }

    Flickable {
        id: message_list
        anchors.fill: parent
        clip: true
        // New rows keep a list that follows its end at its end.
        onContentHeightChanged: {
            if (pane.follow_end)
                pane.scroll_to_bottom();
        }
    }

    Column {
        x: 28
        y: 22
        width: pane.width - 56
        spacing: 4

        Text {
            width: parent.width
            text: pane.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.text
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            text: pane.folder
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: Theme.text_secondary
            font.family: Theme.font_mono
            font.pixelSize: 12
        }
    }
}
