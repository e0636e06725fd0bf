import QtQuick
import Orilo

// The sidebar: panel, edge and its column (brand row, new-conversation button,
// projects header, new-project entry, project list, divider, plan-usage footer,
// account row). The column is a box layout with the list as its only growing
// cell; the positions are computed here because Qt 6.4 layouts have no stretch.
Item {
    id: sidebar

    readonly property real column_x: 12
    readonly property real column_width: 240
    readonly property real padding_top: 16
    readonly property real padding_bottom: 12
    readonly property real spacing: 6

    readonly property real brand_row_y: padding_top
    readonly property real brand_row_height: Math.max(26, brand_name.implicitHeight) + 10
    readonly property real new_conversation_y: brand_row_y + brand_row_height + spacing
    readonly property real projects_header_y: new_conversation_y + 34 + spacing + 6 + spacing
    readonly property real projects_header_height: Math.max(26, projects_caption.implicitHeight)
    readonly property real new_project_entry_y: projects_header_y + projects_header_height + spacing
    readonly property real project_list_y: new_project_entry_y + new_project_field.height + spacing
    readonly property real account_row_y: height - padding_bottom - account_row.height
    readonly property real plan_usage_footer_y: account_row_y - spacing - plan_usage_footer.height
    readonly property real divider_y: (plan_usage_footer.active ? plan_usage_footer_y : account_row_y) - spacing - 1
    readonly property real project_list_height: Math.max(0, divider_y - spacing - project_list_y)

    // Functions the private actions of the window reach the entry through.
    function focus_new_project_input() {
        new_project_field.focus_input();
    }
    function clear_new_project_input() {
        new_project_field.clear();
    }

    width: 264

    Rectangle {
        id: panel
        objectName: "sidebar_panel"
        anchors.fill: parent
        color: Theme.sidebar_background
        // The palette the core sets before the window is first shown takes
        // effect at once.
        Behavior on color  {
            enabled: panel.Window.visibility !== Window.Hidden
            ColorAnimation {
                duration: Theme.duration
            }
        }
    }

    Rectangle {
        objectName: "sidebar_edge"
        x: 263
        width: 1
        height: parent.height
        color: Theme.divider
    }

    Item {
        id: brand_row
        objectName: "brand_row"
        x: sidebar.column_x
        y: sidebar.brand_row_y
        width: sidebar.column_width
        height: sidebar.brand_row_height

        Logo {
            objectName: "brand_logo"
            x: 6
            y: (brand_row.height - 26) / 2
            size: 26
            Accessible.role: Accessible.Graphic
        }
        Text {
            id: brand_name
            objectName: "brand_name"
            x: 6 + 26 + 10
            height: brand_row.height - 10
            verticalAlignment: Text.AlignVCenter
            text: "Orilo"
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 18
            font.weight: Font.DemiBold
            font.letterSpacing: -0.4
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    NewConversationButton {
        id: new_conversation_button
        objectName: "new_conversation_button"
        x: sidebar.column_x
        y: sidebar.new_conversation_y
    }

    Item {
        id: projects_header
        objectName: "projects_header"
        x: sidebar.column_x
        y: sidebar.projects_header_y
        width: sidebar.column_width
        height: sidebar.projects_header_height

        SectionLabel {
            id: projects_caption
            objectName: "projects_caption"
            x: 8
            height: projects_header.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("PROJECTS")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        AddProjectButton {
            objectName: "add_project_button"
            x: projects_header.width - 2 - width
            y: 0
        }
    }

    NewProjectField {
        id: new_project_field
        objectName: "new_project_field"
        x: sidebar.column_x
        y: sidebar.new_project_entry_y
    }

    ProjectList {
        id: project_list
        objectName: "project_list"
        x: sidebar.column_x
        y: sidebar.project_list_y
        width: sidebar.column_width
        height: sidebar.project_list_height
    }

    Rectangle {
        objectName: "sidebar_divider"
        x: sidebar.column_x
        y: sidebar.divider_y
        width: sidebar.column_width
        height: 1
        color: Theme.divider
    }

    Loader {
        id: plan_usage_footer
        objectName: "plan_usage_footer"
        x: sidebar.column_x
        y: sidebar.plan_usage_footer_y
        width: sidebar.column_width
        height: active && item ? (item as Item).implicitHeight : 0
        active: MainWindow.account_email !== ""
        sourceComponent: PlanUsageFooter {
        }
    }

    AccountRow {
        id: account_row
        objectName: "account_row"
        x: sidebar.column_x
        y: sidebar.account_row_y
    }
}
