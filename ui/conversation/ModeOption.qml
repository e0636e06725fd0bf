import QtQuick
import Orilo

// One pill of the permission-mode selector; the pill of the current mode is marked.
ButtonBase {
    id: option

    property PaneFrame conversation_pane: null
    property int option_index: 0
    property string label: ""

    readonly property bool selected: conversation_pane && conversation_pane.mode === option_index
    readonly property alias pill: pill
    readonly property alias label_item: label_text

    width: label_text.implicitWidth + 22
    height: 28
    press_scale: 1
    // Not Accessible.role and .checked: the button gives itself a push button's again once
    // assistive technology starts.
    AccessibleExtra.role: Accessible.RadioButton
    Accessible.name: label
    AccessibleExtra.checked: selected
    Accessible.selected: selected
    Accessible.onToggleAction: click()
    onClicked: conversation_pane.choose_mode(option_index)

    Rectangle {
        id: pill
        anchors.fill: parent
        radius: 14
        color: {
            if (option.selected)
                return option.option_index === 2 ? Theme.accent_soft : Theme.track;
            return option.hovered ? Theme.border : Qt.alpha(Theme.border, 0);
        }
        Behavior on color  {
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }
    }
    Text {
        id: label_text
        x: 11
        anchors.verticalCenter: parent.verticalCenter
        text: option.label
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: option.selected ? Font.DemiBold : Font.Normal
        color: option.selected ? (option.option_index === 2 ? Theme.accent : Theme.text) : Theme.text_secondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
