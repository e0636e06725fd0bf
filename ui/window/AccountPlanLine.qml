import QtQuick
import Orilo

// The "Plan {}" line under the account's address.
Text {
    text: Fill.text(qsTr("Plan {}"), MainWindow.account_plan)
    textFormat: Text.PlainText
    color: Theme.text_secondary
    font.family: Theme.font_mono
    font.pixelSize: 11
    elide: Text.ElideRight
    maximumLineCount: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
