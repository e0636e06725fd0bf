import QtQuick
import Orilo

// The check mark at the end of the row of the language in use.
Icon {
    icon: Icons.check
    size: 14
    color: Theme.accent
}
