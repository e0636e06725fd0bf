import QtQuick
import QtQuick.Layouts
import Orilo

// The header of one column above the board's lanes: a coloured dot, the title and the number
// of cards in the column; the To do header also holds the new-card plus.
Item {
    id: header

    property BoardFrame kanban_board: null
    property int column: 0
    property string title: ""
    property int count: 0
    readonly property color dot_color: [Theme.text_secondary, Theme.brand, Theme.success, Theme.text_muted][Math.max(0, Math.min(3, column))]
    readonly property alias count_text: count_text

    x: kanban_board.column_left(column) + 4
    width: kanban_board.column_width
    height: 32

    RowLayout {
        anchors.fill: parent
        anchors.rightMargin: header.column === BoardColumn.Todo ? 30 : 0
        spacing: 8

        Item {
            Layout.preferredWidth: 8
            Layout.preferredHeight: 32
            Rectangle {
                y: 12
                width: 8
                height: 8
                radius: 4
                color: header.dot_color
            }
        }
        Text {
            Layout.preferredHeight: 32
            text: header.title
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            color: Theme.text
            font.pointSize: Theme.points(12.5)
            font.weight: Font.DemiBold
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: count_text
            objectName: "count_text"
            Layout.preferredHeight: 32
            text: String(header.count)
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            color: Theme.text_muted
            font.family: Theme.font_mono
            font.pixelSize: 11
            font.letterSpacing: 1
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 32
        }
    }
    // At the header's right end whatever the title and count need.
    ColumnNewCardButton {
        objectName: "column_new_card_button"
        visible: header.column === BoardColumn.Todo
        // The other columns never show it.
        Accessible.ignored: !visible
        x: header.width - 22
        y: 5
        label: header.kanban_board.all_projects ? qsTr("New card in General") : qsTr("New card")
        Accessible.description: header.title
        onClicked: header.kanban_board.new_card_from_header()
    }
}
