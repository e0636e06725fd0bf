import QtQuick
import Orilo

// The sidebar's plan-usage footer above the account row; a click opens the
// plan usage panel.
Item {
    id: footer

    implicitHeight: 44

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Plan usage")
    // Like a click: nothing while the footer cannot be clicked.
    Accessible.onPressAction: if (footer.enabled && footer.visible)
        WindowState.plan_usage_clicked()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: MainWindow.view === View.Usage || touch.containsMouse ? Theme.border : "transparent"
    }
    Text {
        x: 8
        y: 6
        text: qsTr("Plan usage")
        textFormat: Text.PlainText
        color: Theme.text_secondary
        font.pixelSize: 12
    }
    Meter {
        x: 8
        y: 28
        width: footer.width - 16
        value: MainWindow.usage_month_percent
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: WindowState.plan_usage_clicked()
    }
}
