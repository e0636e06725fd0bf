import QtQuick
import Orilo

// A 32 px round icon button of the header (theme and settings).
ButtonBase {
    id: button

    property string icon_path: ""
    property real icon_rotation: 0
    property string label: ""
    // The icon turns only once the window has drawn a frame: the palette the core sets at
    // start-up must not spin it.
    property bool drawn: false

    width: 32
    height: 32

    Accessible.name: label

    Connections {
        target: button.Window.window
        enabled: !button.drawn
        function onFrameSwapped() {
            button.drawn = true;
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: button.hovered ? Theme.border : Qt.alpha(Theme.border, 0)
        Behavior on color  {
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }
    }
    Icon {
        objectName: "icon"
        x: 7
        y: 7
        size: 18
        icon: button.icon_path
        color: button.hovered ? Theme.text : Theme.text_secondary
        rotation: button.icon_rotation
        Behavior on rotation  {
            enabled: button.drawn
            HouseAnimation {
                curve: Theme.ease_in_out
                duration: Theme.duration_slow
            }
        }
    }
}
