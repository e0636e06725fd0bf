import QtQuick
import Orilo

// The "Plan {}" line under the account's address; a long plan name is cut at
// the column's edge.
Text {
    text: Fill.text(qsTr("Plan {}"), MainWindow.account_plan)
    textFormat: Text.PlainText
    color: Theme.text_secondary
    font.family: Theme.font_mono
    font.pixelSize: 11
    maximumLineCount: 1
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
