import QtQuick
import Orilo

// The message of the client's account status, under the account line.
Text {
    objectName: "account_note"
    text: MainWindow.account_message
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: Theme.text_secondary
    font.pointSize: Theme.points(11.5)
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
