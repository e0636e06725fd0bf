import QtQuick
import QtQuick.Templates as T
import Orilo

// The base of every button: hover, a pressed scale of its face, the pointing hand, and an
// accessible press that acts as a click. Children go onto the face, which is what scales.
T.AbstractButton {
    id: control

    // The face's scale while pressed, and while not.
    property real press_scale: 0.88
    property real rest_scale: 1
    // The curve and duration of the press scale.
    property var press_curve: Theme.ease_out
    property int press_duration: Theme.duration_fast
    // The face's scale now (press_scale while pressed, else rest_scale), before animation.
    readonly property real face_scale: pressed ? press_scale : rest_scale
    readonly property alias face: face
    default property alias face_data: face.data
    // False for a button shown only on hover: its face fades out and the pointer passes
    // through it, but assistive technology still finds it and can press it, and the keyboard
    // shows it while it has the focus.
    property bool drawn: true
    property var fade_curve: Theme.linear

    // Like a click: nothing while the button cannot be clicked (disabled, or hidden
    // with a faded-out parent).
    function click() {
        if (enabled && visible)
            clicked();
    }

    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    padding: 0
    containmentMask: face.opacity > 0 ? null : no_hit

    Accessible.role: Accessible.Button
    Accessible.onPressAction: click()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    Item {
        id: face

        anchors.fill: parent
        scale: control.face_scale
        opacity: control.drawn || control.activeFocus ? 1 : 0

        Behavior on scale  {
            HouseAnimation {
                curve: control.press_curve
                duration: control.press_duration
            }
        }
        Behavior on opacity  {
            HouseAnimation {
                curve: control.fade_curve
                duration: Theme.duration_fast
            }
        }
    }
    // Contains no point: the mask of a button while its face is not seen.
    Item {
        id: no_hit
    }
}
