import QtQuick
import Orilo

// The send button's up arrow: muted while there is nothing to send.
Icon {
    property bool empty: true

    x: 8
    y: 8
    size: 18
    line_width: 2
    icon: Icons.arrow_up
    color: empty ? Theme.text_muted : Theme.white
}
