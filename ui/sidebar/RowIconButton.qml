import QtQuick
import Orilo

// One of a sidebar row's small icon buttons. A hidden button is 0 wide and
// faded out, so the pointer cannot reach it; while its row offers it,
// assistive technology still can.
ButtonBase {
    id: button

    property bool shown: false
    // Whether the row offers the button at all, seen or not.
    property bool available: shown
    property string icon_path: ""
    property color hover_color: Theme.text

    width: shown ? 24 : 0
    height: 24
    implicitWidth: 24
    implicitHeight: 24
    enabled: available
    drawn: shown
    fade_curve: Theme.ease_out
    press_scale: 0.85
    rest_scale: shown ? 1 : 0.8
    Accessible.ignored: !available

    Behavior on width  {
        HouseAnimation {
            duration: Theme.duration_fast
        }
    }

    Rectangle {
        width: button.width
        height: 24
        radius: 6
        color: button.hovered ? Theme.track : Qt.alpha(Theme.track, 0)
        Behavior on color  {
            ColorAnimation {
                duration: Theme.duration_fast
            }
        }
    }
    // Most rows never show their buttons: the icon exists only while the button is seen.
    Loader {
        x: (button.width - 15) / 2
        y: 4.5
        active: button.face.opacity > 0
        sourceComponent: Icon {
            size: 15
            // Qt 6.4's qmllint does not see this file's ids inside a Loader's component.
            icon: button.icon_path // qmllint disable unqualified
            color: button.hovered ? button.hover_color : Theme.text_secondary // qmllint disable unqualified
        }
    }
}
