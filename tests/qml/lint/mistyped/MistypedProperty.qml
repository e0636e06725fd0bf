import QtQuick
import Orilo

// `selected_title` written with a typo: the lint must name it.
Text {
    text: MainWindow.selected_titel
    textFormat: Text.PlainText
}
