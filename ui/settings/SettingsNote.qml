import QtQuick
import Orilo

// The message of the client's account status, under the account line; what acts unseen in
// the client's words is marked.
MarkedText {
    objectName: "account_note"
    raw: MainWindow.account_message
    wrapMode: Text.Wrap
    line_breaks: true
    color: Theme.text_secondary
    font.pointSize: Theme.points(11.5)
}
