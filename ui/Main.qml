import QtQuick
import Orilo

// The main window. Its pages take their places in later layers; until then it shows the
// background, the logo and the version.
Window {
    id: root

    width: 1280
    height: 820
    minimumWidth: 900
    minimumHeight: 600
    title: "Orilo"
    color: Theme.background

    Binding {
        target: WindowState
        property: "window_height"
        value: root.height
    }

    Column {
        anchors.centerIn: parent
        spacing: 16

        Logo {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 64
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: MainWindow.version
            textFormat: Text.PlainText
            color: Theme.text_secondary
            font.family: Theme.font_mono
            font.pointSize: Theme.points(12.5)
        }
    }

    // The conversation pane's message list as the trackers below and the core's functions see
    // it; the pane's own layer takes its place.
    readonly property alias conversation_pane: conversation_pane

    Flickable {
        id: conversation_pane

        property bool follow_end: true
        property string composer_text: ""

        function scroll_to_bottom() {
            Scrolling.scroll_message_list_to_end(conversation_pane);
        }

        function focus_composer() {
        }

        function set_composer_text(text) {
            if (composer_text !== text)
                composer_text = text;
        }

        visible: false
        width: root.width
        height: root.height
        // New rows keep a list that follows its end at its end.
        onContentHeightChanged: {
            if (follow_end)
                scroll_to_bottom();
        }
    }

    Connections {
        target: MainWindow

        // Another conversation always starts at its end, once its rows are laid out.
        function onSelected_idChanged() {
            conversation_pane.follow_end = true;
            Qt.callLater(conversation_pane.scroll_to_bottom);
        }

        function onScroll_to_bottom_requested() {
            if (conversation_pane.follow_end)
                conversation_pane.scroll_to_bottom();
        }

        function onFocus_composer_requested() {
            conversation_pane.focus_composer();
        }

        function onSet_composer_text_requested(text) {
            conversation_pane.set_composer_text(text);
        }
    }
}
