import QtQuick
import Orilo

// A lane's header row: the project's name and the number of its cards. The name gives way
// before it would run under the lane's plus button.
Item {
    id: header

    property LaneFrame board_lane: null
    readonly property real name_room: board_lane.kanban_board.column_width - 30 - 8 - count_text.implicitWidth - 6
    readonly property alias name_text: name_text
    readonly property alias count_text: count_text

    x: 24
    y: 0
    width: board_lane.lane_width
    height: BoardGeometry.lane_header

    Row {
        spacing: 8

        Text {
            id: name_text
            objectName: "lane_name"
            width: Math.min(implicitWidth, Math.max(header.name_room, 0))
            height: BoardGeometry.lane_header
            text: header.board_lane.row.name
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: Theme.text
            font.pointSize: Theme.points(13.5)
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: count_text
            objectName: "lane_count"
            height: BoardGeometry.lane_header
            text: String(header.board_lane.counts.total)
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            color: Theme.text_muted
            font.family: Theme.font_mono
            font.pixelSize: 11
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
