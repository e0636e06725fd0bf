import QtQuick
import QtQuick.Layouts
import Orilo

// The kanban board: a header row with the project filter and a hint, the four column headers,
// and the scrolled lanes with their cards. It keeps only the drag state and the open project
// menu; everything it shows comes from its inputs, every action leaves through its callbacks.
BoardFrame {
    id: board

    property BoardProjectMenu menu_popup: null
    // Cards exist only while the board is seen, and a drag ends when the account leaves.
    readonly property bool shown: visible
    onPopups_allowedChanged: if (!popups_allowed)
        close_popups()
    readonly property real viewport_height: Math.max(height - 92, content_height + 20)
    view_top: scroll.contentY
    view_bottom: scroll.contentY + scroll.height

    readonly property alias scroll: scroll
    readonly property alias content_item: content
    readonly property alias card_repeater: card_repeater
    readonly property alias lane_repeater: lane_repeater
    readonly property alias header_repeater: header_repeater
    readonly property alias filter_button: filter_button
    readonly property alias hint_text: hint_text
    readonly property alias empty_board: empty_board

    // The card at a row of `cards`, or null while it is not made (far from the view).
    function card_at(index) {
        const slot = card_repeater.itemAt(card_band.shown_row(index)) as CardSlot;
        return slot ? slot.item as BoardCard : null;
    }
    // The lane at a row of `lanes`, or null while it is not made (far from the view).
    function lane_at(index) {
        const slot = lane_repeater.itemAt(index) as LaneSlot;
        return slot ? slot.item as BoardLane : null;
    }
    // The lanes' tops, top first, read again once a lane comes, goes or moves: the keyboard
    // asks for a card's lane for every card near the view on every Tab.
    property var lane_tops: null
    function lanes_moved() {
        lane_tops = null;
        lane_tops_in_order = null;
    }
    // The lanes' tops in the lanes' order, for the keyboard's reading order.
    property var lane_tops_in_order: null
    function keyboard_lane_tops() {
        if (lane_tops_in_order === null) {
            const tops = [];
            for (let i = 0; i < lane_repeater.count; ++i) {
                const slot = lane_repeater.itemAt(i) as LaneSlot;
                tops.push(slot && slot.row ? slot.row.y : 0);
            }
            lane_tops_in_order = tops;
        }
        return lane_tops_in_order;
    }
    // Where a lane or a card stands in the keyboard's reading order of the whole board.
    function lane_place(index) {
        return card_band.lane_place(keyboard_lane_tops(), index);
    }
    function card_place(shown_row) {
        return card_band.row_place(keyboard_lane_tops(), card_band.source_row(shown_row));
    }
    // The top of the lane that holds a point of the content at height y.
    function lane_top_at(y) {
        if (lane_tops === null) {
            const tops = [];
            for (let i = 0; i < lane_repeater.count; ++i) {
                const slot = lane_repeater.itemAt(i) as LaneSlot;
                if (slot && slot.row)
                    tops.push(slot.row.y);
            }
            lane_tops = tops.sort((a, b) => a - b);
        }
        let low = 0;
        let high = lane_tops.length;
        while (low < high) {
            const middle = (low + high) >> 1;
            if (lane_tops[middle] <= y)
                low = middle + 1;
            else
                high = middle;
        }
        return low > 0 ? lane_tops[low - 1] : 0;
    }
    // The To do plus: with every project shown the form opens in General, the top lane, so the
    // board shows the top first; a filtered board keeps its place.
    function new_card_from_header() {
        const project_id = project_filter_id;
        if (all_projects)
            scroll.contentY = scroll.originY;
        begin_new_card(project_id);
    }
    function close_popups() {
        const menu = menu_popup;
        menu_popup = null;
        if (menu)
            menu.close();
    }
    function open_project_menu() {
        if (menu_popup)
            menu_popup.close();
        if (!popups_allowed)
            return;
        const host = board.Window.contentItem;
        if (!host)
            return;
        const at = filter_button.mapToItem(host, 0, 40);
        const menu = project_menu.createObject(host, {
                "x": at.x,
                "y": at.y
            }) as BoardProjectMenu;
        menu_popup = menu;
        menu.open();
    }

    // qmllint disable unqualified
    // (Qt 6.4's qmllint does not see the file's ids in components and delegates)
    Component {
        id: project_menu
        BoardProjectMenu {
            kanban_board: board
        }
    }

    // qmllint enable unqualified
    RowLayout {
        id: header_row
        x: 20
        width: Math.max(board.width - 40, 0)
        height: 60
        spacing: 12

        Rectangle {
            id: filter_button
            objectName: "filter_button"
            readonly property real content_width: 14 + 15 + 8 + filter_title.width + 8 + 14
            readonly property real title_room: Math.max(header_row.width - (14 + 15 + 8 + 8 + 14 + 24), 0)
            Layout.preferredWidth: content_width + 24
            Layout.minimumWidth: content_width + 24
            Layout.maximumWidth: content_width + 24
            Layout.preferredHeight: 34
            radius: 17
            border.width: 1
            border.color: Theme.divider
            color: filter_touch.containsMouse ? Theme.border : Theme.surface
            Accessible.role: Accessible.Button
            Accessible.name: filter_title.text
            Accessible.onPressAction: board.open_project_menu()
            Behavior on color  {
                ColorAnimation {
                    duration: Theme.duration_fast
                }
            }

            Icon {
                x: 14
                y: 9.5
                icon: Icons.board
                size: 15
                color: Theme.accent
            }
            Text {
                id: filter_title
                objectName: "filter_title"
                x: 14 + 15 + 8
                width: Math.min(implicitWidth, filter_button.title_room)
                height: 34
                text: board.project_filter_title
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.text
                font.pixelSize: 13
                font.weight: Font.Medium
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Icon {
                x: filter_title.x + filter_title.width + 8
                y: 10
                icon: Icons.chevron_down
                size: 14
                color: Theme.text_secondary
            }
            MouseArea {
                id: filter_touch
                objectName: "filter_touch"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: board.open_project_menu()
            }
        }
        // The hint takes the rest of the row and ends at its right edge; it gives way once
        // the pill has taken the spare room.
        Text {
            id: hint_text
            objectName: "hint_text"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredHeight: 60
            text: qsTr("Drag cards between columns. A card moves to In review when Orilo finishes.")
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            color: Theme.text_muted
            font.pointSize: Theme.points(11.5)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        id: column_header_strip
        y: 60
        width: board.width
        height: 32

        Repeater {
            id: header_repeater
            model: board.column_names
            // Qt 6.4's qmllint does not see this file's ids inside a delegate.
            // qmllint disable unqualified
            delegate: BoardColumnHeader {
                required property int index
                required property string modelData
                kanban_board: board
                column: index
                title: modelData
                count: column_totals.values[index]
            }
            // qmllint enable unqualified
        }
    }
    CountList {
        id: column_totals
        model: board.column_counts
    }

    Flickable {
        id: scroll
        objectName: "board_scroll"
        y: 92
        width: board.width
        height: Math.max(board.height - 92, 0)
        contentWidth: board.width
        contentHeight: board.viewport_height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Item {
            id: content
            width: board.width
            height: board.viewport_height

            // The keyboard reads the board as rows, each lane and then its cards: the focus
            // chain makes the far ones by these, so Tab reaches every card. Untyped: the chain
            // calls them with variants.
            readonly property int row_count: lane_repeater.count + card_band.source_count
            // qmllint disable type
            // (a place is a map with a lane or a card)
            function keyboard_made(place) {
                const at = card_band.at_place(board.keyboard_lane_tops(), place);
                if (at["lane"] !== undefined) {
                    const slot = lane_repeater.itemAt(at["lane"]) as LaneSlot;
                    return !slot || slot.item !== null;
                }
                return at["row"] === undefined || board.card_at(at["row"]) !== null;
            }
            function keyboard_make(place) {
                const at = card_band.at_place(board.keyboard_lane_tops(), place);
                let top = 0;
                let bottom = 0;
                if (at["lane"] !== undefined) {
                    const slot = lane_repeater.itemAt(at["lane"]) as LaneSlot;
                    if (!slot || !slot.row)
                        return;
                    top = slot.row.y;
                    bottom = top + 60;
                } else if (at["row"] !== undefined) {
                    top = at["y"];
                    bottom = at["y"] + at["height"];
                } else {
                    return;
                }
                const margin = 8;
                let wanted = scroll.contentY;
                if (top - margin < wanted)
                    wanted = top - margin;
                else if (bottom + margin > wanted + scroll.height)
                    wanted = bottom + margin - scroll.height;
                scroll.contentY = Math.max(scroll.originY, Math.min(wanted, scroll.originY + Math.max(scroll.contentHeight - scroll.height, 0)));
            }

            // qmllint enable type
            Repeater {
                id: lane_repeater
                model: board.lanes
                // Qt 6.4's qmllint does not see this file's ids inside a delegate.
                // qmllint disable unqualified
                delegate: LaneSlot {
                    id: lane_slot
                    required property var model
                    kanban_board: board
                    row: LaneRow {
                        source: lane_slot.model
                    }
                }
                // qmllint enable unqualified
            }
            // Only the cards near the view, held or edited have a place, so showing a board
            // of thousands makes a few dozen. A scroll makes at once only the cards it shows;
            // the others near the view come over the next frames.
            BandRows {
                id: card_band
                source: board.shown ? board.cards : null
                top: board.load_top
                bottom: board.load_bottom
                view_top: board.view_top
                view_height: scroll.height
                budget: FrameBudget {
                    window: board.Window.window
                }
            }
            Repeater {
                id: card_repeater
                model: card_band
                // Qt 6.4's qmllint does not see this file's ids inside a delegate.
                // qmllint disable unqualified
                delegate: CardSlot {
                    id: card_slot
                    required property var model
                    kanban_board: board
                    band: card_band
                    row: CardRow {
                        source: card_slot.model
                    }
                }
                // qmllint enable unqualified
            }
            EmptyBoard {
                id: empty_board
                objectName: "empty_board"
                visible: !board.cards || board.cards.count === 0
                board_width: board.width
            }
        }
    }
}
