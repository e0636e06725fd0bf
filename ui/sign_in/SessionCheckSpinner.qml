import QtQuick
import Orilo

// The block of the session check: a spinner centred in the page's column, 8 px below the
// block's top.
Item {
    id: block

    property real page_width: 0
    readonly property real column_width: Math.min(page_width - 48, 440) - 64

    x: 32
    width: column_width
    height: spinner.size + 8
    implicitHeight: height

    Spinner {
        id: spinner

        objectName: "session_check_spinner"
        size: 22
        x: Math.max(block.column_width - size, 0) / 2
        y: 8
    }
}
