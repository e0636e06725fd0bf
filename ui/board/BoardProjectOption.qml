import QtQuick
import Orilo

// One entry of the project menu: the project's name, semi-bold with a check mark when the
// board shows it.
Rectangle {
    id: option

    property ProjectMenuFrame project_menu: null
    property var entry: null
    readonly property bool chosen: entry !== null && entry.id === project_menu.chosen_id
    readonly property alias touch: touch
    readonly property alias name_text: name_text

    x: 6
    width: 228
    height: 32
    radius: 7
    color: touch.containsMouse ? Theme.border : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: name_text.text
    Accessible.checkable: true
    Accessible.checked: chosen
    Accessible.selected: chosen
    Accessible.onPressAction: choose()

    function choose() {
        const id = entry.id;
        project_menu.choose(id);
    }

    Text {
        id: name_text
        objectName: "option_name"
        x: 10
        width: option.chosen ? 186 : 208
        height: 32
        text: option.entry ? option.entry.name : ""
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: Theme.text
        font.pixelSize: 13
        font.weight: option.chosen ? Font.DemiBold : Font.Normal
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    OptionCheckIcon {
        objectName: "option_check"
        visible: option.chosen
        x: 204
        y: 9
    }
    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        onClicked: option.choose()
    }
}
