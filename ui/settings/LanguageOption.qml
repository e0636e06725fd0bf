import QtQuick
import Orilo

// One row of the language list; the language in use is in weight 600 with a check mark.
// A click, or assistive technology's press, closes the list first, then asks for the
// language: the list and this row are rebuilt under the handler.
Rectangle {
    id: option

    required property LanguageRow row
    required property int index
    property Item focus_home: null
    readonly property bool in_use: row.code === MainWindow.language_code

    x: 4
    y: 4 + 30 * index
    width: 290
    height: 30
    radius: 7
    color: touch.containsMouse ? Theme.border : "transparent"
    Accessible.role: Accessible.RadioButton
    Accessible.name: row.label
    Accessible.checkable: true
    Accessible.checked: in_use
    Accessible.selected: in_use
    Accessible.onPressAction: choose()
    Accessible.onToggleAction: choose()

    function choose() {
        const code = row.code;
        if (option.activeFocus && focus_home)
            focus_home.forceActiveFocus(Qt.OtherFocusReason);
        WindowState.language_menu_open = false;
        MainWindow.set_language(code);
    }

    Text {
        objectName: "language_label"
        x: 10
        width: option.width - 20 - (check.active ? 22 : 0)
        height: option.height
        text: option.row.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: Theme.text
        font.pointSize: Theme.points(12.5)
        font.weight: option.in_use ? Font.DemiBold : Font.Normal
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Loader {
        id: check

        objectName: "language_check"
        x: option.width - 10 - 14
        y: (option.height - 14) / 2
        active: option.in_use
        sourceComponent: LanguageCheckIcon {
        }
    }
    MouseArea {
        id: touch

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: option.choose()
    }
}
