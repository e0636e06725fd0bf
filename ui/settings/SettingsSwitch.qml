import QtQuick
import Orilo

// An on/off switch: a pill track with a white knob that slides right when on. A click, or
// assistive technology's press, flips `checked` and then reports the new state.
Item {
    id: settings_switch

    property bool checked: false
    // What the switch turns on and off, for assistive technology.
    property string label: ""

    signal toggled(bool checked)

    function flip() {
        checked = !checked;
        toggled(checked);
    }

    width: 36
    height: 20
    implicitWidth: 36
    implicitHeight: 20
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: press()
    Accessible.onToggleAction: press()

    function press() {
        if (enabled && visible)
            flip();
    }

    Rectangle {
        id: track

        anchors.fill: parent
        radius: 10
        color: settings_switch.checked ? Theme.accent_button : Theme.border_strong
        Behavior on color  {
            ColorAnimation {
                duration: Theme.duration
            }
        }
    }
    Item {
        id: knob

        objectName: "knob"
        x: settings_switch.checked ? 18 : 2
        y: 2
        width: 16
        height: 16
        Behavior on x  {
            HouseAnimation {
            }
        }

        BoxShadow {
            corner_radius: 8
            blur: 3
            shadow_color: "#40000000"
            card_width: knob.width
            card_height: knob.height
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Theme.white
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: settings_switch.flip()
    }
}
