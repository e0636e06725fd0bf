import QtQuick
import Orilo

// The white check mark of the Allow button.
Icon {
    icon: Icons.check
    size: 16
    color: Theme.white
}
