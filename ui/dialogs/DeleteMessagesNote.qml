import QtQuick
import Orilo

// What a deletion takes with it: a conversation's messages, or a project's conversations.
Text {
    // The row the menu was opened for, as a copy of its fields.
    readonly property ConversationRow target: ConversationRow {
        source: WindowState.menu_target
    }

    width: 212
    text: target.kind === ConversationKind.ProjectHeader ? Counted.text(target.member_count || 0, "It has {n} conversation. Keep it in General, or delete it too?") : qsTr("Its messages go too. This cannot be undone.")
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pointSize: Theme.points(11.5)
    color: Theme.text_secondary
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
