import QtQuick
import Orilo

// A layer of the content area: it fades in while shown and out when not, and at opacity 0 it
// is not drawn and takes no input. A layer that leaves keeps no keyboard focus: keys typed on
// the page in front would otherwise go on into an input nobody sees.
Item {
    id: layer

    property bool shown: false
    // Takes the keyboard focus when the layer leaves holding it.
    property Item focus_home: null
    property int fade_duration: Theme.duration

    opacity: shown ? 1 : 0
    visible: opacity > 0
    AccessibleExtra.sends_visibility: true
    onShownChanged: {
        if (!shown)
            release_focus();
    }

    function release_focus() {
        for (let item = layer.Window.activeFocusItem; item; item = item.parent) {
            if (item === layer) {
                if (focus_home)
                    focus_home.forceActiveFocus();
                return;
            }
        }
    }

    Behavior on opacity  {
        HouseAnimation {
            duration: layer.fade_duration
        }
    }
}
