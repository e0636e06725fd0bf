import QtQuick
import Orilo

// The external-link mark before "Details on the web".
Icon {
    icon: Icons.external_link
    size: 16
    Accessible.ignored: true
}
