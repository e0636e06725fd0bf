import QtQuick
import Orilo

// The sidebar's plan-usage card: gauge, "Plan usage" and the month's
// percentage on one row and, once a report is in, a thin meter under it. A
// click opens the plan usage panel.
ButtonBase {
    id: footer

    readonly property bool current: MainWindow.view === View.Usage
    readonly property bool has_report: MainWindow.usage_available
    readonly property real row_height: Math.max(15, label.implicitHeight, percent.implicitHeight)

    width: 240
    implicitWidth: 240
    implicitHeight: row_height + (has_report ? 28 : 16)
    height: implicitHeight
    press_scale: 0.98
    press_curve: Theme.linear

    Accessible.name: qsTr("Plan usage")
    Accessible.description: percent.text
    onClicked: WindowState.plan_usage_clicked()

    Rectangle {
        objectName: "plan_usage_background"
        width: footer.width
        height: footer.height
        radius: 8
        color: footer.current ? Theme.accent_soft : footer.hovered ? Theme.border : Qt.alpha(Theme.border, 0)
        Behavior on color  {
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }
    }

    Icon {
        objectName: "plan_usage_icon"
        x: 8
        y: 8 + (footer.row_height - 15) / 2
        size: 15
        icon: Icons.gauge
        color: footer.current ? Theme.accent : Theme.text_secondary
    }
    Text {
        id: label
        objectName: "plan_usage_label"
        x: 8 + 23
        y: 8
        width: Math.max(0, 224 - 23 - percent.implicitWidth - 8)
        height: footer.row_height
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Plan usage")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.text
        font.pointSize: Theme.points(12.5)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        id: percent
        objectName: "plan_usage_percent"
        x: 8 + 224 - implicitWidth
        y: 8
        height: footer.row_height
        verticalAlignment: Text.AlignVCenter
        text: footer.has_report ? String(MainWindow.usage_month_percent) + " %" : ""
        textFormat: Text.PlainText
        color: Theme.text_secondary
        font.family: Theme.font_mono
        font.pixelSize: 11
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Loader {
        objectName: "plan_usage_meter"
        x: 8
        y: 8 + footer.row_height + 7
        width: 224
        height: 5
        active: footer.has_report
        sourceComponent: Meter {
            width: 224
            implicitHeight: 5
            value: MainWindow.usage_month_percent
        }
    }
}
