import QtQuick
import Orilo

// What a lane's header and columns reach of their lane; BoardLane is one. They name this type,
// not BoardLane: Qt 6.4 refuses a property type that names the file making the part.
Item {
    property BoardFrame kanban_board: null
    property LaneRow row: null
    // Room for the header row above the columns: none on a filtered board.
    property real header_offset: 0
    property real lane_height: 0
    property real lane_width: 0
    property CountList counts: null
}
