import QtQuick
import Orilo

// A Theme colour written with a typo: the lint must name it.
Text {
    text: ""
    textFormat: Text.PlainText
    color: Theme.mutd
}
