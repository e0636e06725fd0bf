import QtQuick
import Orilo

// `Theme.muted` written with a typo: the lint must name it.
Text {
    text: ""
    textFormat: Text.PlainText
    color: Theme.mutd
}
