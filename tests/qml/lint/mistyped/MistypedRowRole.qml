import QtQuick
import Orilo

// A notice reading its row's `status` with a typo: the row is typed, so the lint must name it.
Item {
    property ItemRow row: null

    readonly property bool error: row && row.statsu === NoticeLevel.Error
}
