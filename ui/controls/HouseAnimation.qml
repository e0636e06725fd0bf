import QtQuick
import Orilo

// A number animation on one of the house curves: Theme.ease_out and Theme.duration unless told.
NumberAnimation {
    // A bezierCurve list of Theme; Theme.linear (empty) animates linearly.
    property var curve: Theme.ease_out

    duration: Theme.duration
    easing.type: curve && curve.length > 0 ? Easing.Bezier : Easing.Linear
    easing.bezierCurve: curve && curve.length > 0 ? curve : []
}
