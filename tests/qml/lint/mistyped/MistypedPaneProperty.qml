import QtQuick
import Orilo

// A pane part reading its pane's `details_open` with a typo: the handle is typed, so the lint
// must name it.
Item {
    id: part

    property PaneFrame conversation_pane: null
    readonly property PaneFrame pane: conversation_pane

    visible: part.pane.detials_open
}
