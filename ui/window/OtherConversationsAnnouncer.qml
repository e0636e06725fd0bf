import QtQuick
import Orilo

// What a screen reader hears of the conversations that are not shown: the core says when one
// of them waits for an answer or ends its turn, once each; the words name the conversation.
Item {
    id: watcher

    readonly property ApprovalTitles titles: ApprovalTitles {
    }

    function quoted(conversation) {
        return ShownText.plain(conversation, false);
    }

    Connections {
        target: MainWindow
        function onRequest_announced(conversation, tool, target) {
            WindowState.announce(Fill.text(qsTr("In “{}”, {}"), watcher.quoted(conversation), watcher.titles.spoken(tool, target)));
        }
        function onTurn_end_announced(conversation, ending) {
            const said = ending === "" ? qsTr("Orilo finished") : ShownText.plain(ending, true);
            WindowState.announce(Fill.text(qsTr("“{}”: {}"), watcher.quoted(conversation), said));
        }
    }
}
