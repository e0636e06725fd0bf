import QtQuick
import QtQuick.Layouts
import Orilo

// The side panel that lists the transcript as activity, whole. Its rows exist only while
// the panel is drawn; while it follows its end, growth keeps the end in view.
Item {
    id: panel

    property PaneFrame conversation_pane: null
    readonly property PaneFrame pane: conversation_pane
    readonly property bool drawn: pane.activity_width > 1
    // Rows are laid out at the open width, so the slide does not wrap them again every frame.
    property real open_width: 1
    readonly property real entry_width: Math.max(open_width, 1) - 29
    readonly property alias list: list
    readonly property alias close_button: close_button

    function update_open_width() {
        if (pane.activity_target_width > 0)
            open_width = pane.activity_target_width;
    }
    Connections {
        target: panel.pane
        function onActivity_target_widthChanged() {
            panel.update_open_width();
        }
    }
    Component.onCompleted: update_open_width()

    visible: drawn

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    Item {
        anchors.fill: parent
        clip: true

        Rectangle {
            width: 1
            height: parent.height
            color: Theme.divider
        }

        RowLayout {
            width: panel.width
            height: 40
            spacing: 8

            Item {
                Layout.preferredWidth: 8
            }
            Icon {
                Layout.alignment: Qt.AlignVCenter
                size: 14
                icon: Icons.terminal
                color: Theme.text_secondary
            }
            Text {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                text: qsTr("Activity")
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.text
                font.pointSize: Theme.points(12.5)
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Loader {
                objectName: "activity_spinner"
                active: panel.pane.running && panel.drawn
                visible: active
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                Layout.alignment: Qt.AlignVCenter
                sourceComponent: ActivityPanelSpinner {
                }
            }
            ButtonBase {
                id: close_button
                objectName: "activity_close"
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                Layout.alignment: Qt.AlignVCenter
                Layout.rightMargin: 8
                Accessible.name: qsTr("Close")
                Accessible.description: qsTr("Activity")
                onClicked: panel.pane.close_activity()

                Rectangle {
                    anchors.fill: parent
                    radius: 13
                    color: close_button.hovered ? Theme.border : Qt.alpha(Theme.border, 0)
                    Behavior on color  {
                        ColorAnimation {
                            duration: Theme.duration_fast
                        }
                    }
                    Icon {
                        x: 6
                        y: 6
                        size: 14
                        icon: Icons.cross
                        color: close_button.hovered ? Theme.text : Theme.text_secondary
                    }
                }
            }
        }

        Rectangle {
            y: 39
            width: parent.width
            height: 1
            color: Theme.divider
        }

        ListView {
            id: list
            objectName: "activity_list"
            readonly property real end_y: originY + Math.max(0, contentHeight - height)
            function end_position() {
                return originY + Math.max(0, contentHeight - height);
            }

            property bool self_moving: false

            function scroll_to_end() {
                self_moving = true;
                forceLayout();
                positionViewAtEnd();
                contentY = end_position();
                contentY = end_position();
                self_moving = false;
            }
            // The view's place with the last entry's end, moved by `grown`, at its bottom.
            function end_after(last, grown) {
                return Math.max(originY, last.y + last.height + grown + (footerItem ? footerItem.height : 0) - height);
            }
            // The end of the last entry at the view's bottom. Where the list has not made it, its
            // end is only an estimate from the entries it has, which one long entry makes huge:
            // the list is placed at its last entry first, and held there from then on.
            function keep_end() {
                if (!panel.pane.activity_follow_end || self_moving || moving || dragging || count === 0)
                    return;
                const last = itemAtIndex(count - 1);
                self_moving = true;
                if (!last)
                    positionViewAtIndex(count - 1, ListView.End);
                else
                    contentY = end_after(last, 0);
                self_moving = false;
            }
            function follow_from_position() {
                panel.pane.activity_follow_end = end_position() - contentY <= 40;
            }
            // An entry that is not the last grew or shrank while the list follows its end: the
            // list moves to where the end will be at once, before it lays the entries out again.
            // Laid out first, the entries after a long one would stand far from the view and be
            // let go, and the list would place its end from their estimates, which the long
            // one makes huge, and make them again there, over and over.
            function entry_resized(entry, old_height) {
                const delta = entry.height - old_height;
                const last = count > 0 ? itemAtIndex(count - 1) : null;
                if (delta === 0 || !last || entry === last || !panel.pane.activity_follow_end || self_moving || moving || dragging)
                    return;
                self_moving = true;
                contentY = end_after(last, delta);
                self_moving = false;
            }

            x: 1
            y: 40
            width: panel.width - 1
            height: panel.height - 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // No current row: the list would keep it made wherever the view is, and move a highlight
            // towards it a few hundred pixels a second, drawing every frame on the way. A new model
            // makes its first row current.
            currentIndex: -1
            onModelChanged: currentIndex = -1
            spacing: 14
            model: panel.drawn ? panel.pane.items : null
            onContentHeightChanged: keep_end()
            onOriginYChanged: keep_end()
            onHeightChanged: keep_end()
            onCountChanged: keep_end()
            onMovementEnded: follow_from_position()
            onContentYChanged: if (moving || dragging)
                follow_from_position()

            // Qt 6.4's qmllint does not see this file's ids inside the list's components.
            // qmllint disable unqualified
            header: Item {
                width: list.width
                height: 14 + (empty.active ? empty.height : 0)
                Loader {
                    id: empty
                    active: panel.pane.item_count === 0
                    visible: active
                    x: 14
                    y: 14
                    width: panel.entry_width
                    sourceComponent: ActivityEmptyState {
                    }
                }
            }
            footer: Item {
                width: list.width
                height: 14
            }
            delegate: ActivityEntry {
                id: activity_entry
                required property var model
                required property int index
                row: ItemRow {
                    source: activity_entry.model
                }
                x: 14
                width: panel.entry_width
                // The height the list last saw.
                property real seen_height: -1
                Component.onCompleted: seen_height = height
                onHeightChanged: {
                    if (seen_height >= 0)
                        list.entry_resized(activity_entry, seen_height);
                    seen_height = height;
                }
            }
            // qmllint enable unqualified
        }
    }
}
